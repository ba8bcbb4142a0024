# Sourced by the scripts that build the DOS program.  Open Watcom is not in
# Debian: it is taken from WATCOM where that is set, or else unpacked from
# the release beside the repository, in ../shared/open-watcom/.

# Sets up Open Watcom's environment, unpacking it into folder $1 unless it
# is there already; returns 1, having said why, when there is none to use.
use_open_watcom() {
  if [ -z "${WATCOM:-}" ]; then
    local tarball
    tarball=$(ls ../shared/open-watcom/open-watcom-*.tar.xz 2>/dev/null | head -n 1)
    if [ -z "$tarball" ]; then
      echo "no Open Watcom: set WATCOM, or put its release in ../shared/open-watcom/" >&2
      return 1
    fi
    if [ ! -x "$1/binl64/wcl" ]; then
      mkdir -p "$1"
      tar -xJf "$tarball" -C "$1"
    fi
    export WATCOM=$1
  fi
  export INCLUDE=$WATCOM/h PATH=$WATCOM/binl64:$PATH
}
