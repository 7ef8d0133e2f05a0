# Sourced by the scripts that build packages. Every time a package carries (file times in archives, the
# installer's, any a tool stamps) is the commit's time, so that a package can be rebuilt to the same
# bytes; an exported SOURCE_DATE_EPOCH is kept. Sorting and tools' output follow no locale (objdump's
# "DLL Name:" is translated in others).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
    echo "$(basename "$0"): not a git checkout: set SOURCE_DATE_EPOCH (seconds since 1970) to the sources' date" >&2
    exit 1
  }
fi
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8
# Folders and files the packaging tools make (CPack's own staging folders among them) readable by all.
umask 022
