# SPDX-License-Identifier: MIT
# Sourced by the scripts that install Debian packages or locales.

# Runs a command as root: as it is where the script runs as root, else
# through sudo. Usage: as_root COMMAND...
as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        sudo "$@"
    fi
}
