# SPDX-License-Identifier: MIT
# Sourced by the scripts and tests that work on a copy of the checkout.

# Copies the files git tracks in the checkout SOURCE, as they stand there
# (edits not yet committed included), into the folder COPY, which it makes
# where it is missing. Usage: kestrival_copy_tracked SOURCE COPY
kestrival_copy_tracked() {
    mkdir -p "$2" && git -C "$1" ls-files -z | (cd "$1" && tar --null -T - -cf -) | tar xf - -C "$2"
}
