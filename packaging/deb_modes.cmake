# SPDX-License-Identifier: MIT
# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS):
# gives the package's three members (debian-binary, control.tar.gz,
# data.tar.gz) the mode 644. CPack writes them to disk and takes their modes
# from there, so they would follow the umask of whoever runs CPack. The ar
# format keeps each member's mode as octal text at offset 40 of its 60-byte
# header; Perl (in every Debian system) rewrites it there.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    execute_process(
        COMMAND perl -e [[
            my ($magic, $header);
            open(my $deb, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!\n";
            read($deb, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$ARGV[0]: not an ar archive\n";
            for (my $at = 8; seek($deb, $at, 0) && read($deb, $header, 60) == 60;) {
                my $size = substr($header, 48, 10) + 0;
                seek($deb, $at + 40, 0) && print $deb sprintf("%-8s", "100644") or die "$ARGV[0]: $!\n";
                $at += 60 + $size + $size % 2;
            }
            close($deb) or die "$ARGV[0]: $!\n";
        ]] "${package}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
