# Turns a program's arguments into a DOS command tail, for the script that
# runs a DOS program as if it ran on the host (dosbox_exec):
#
#   . tests/dos_arguments.bash; dos_arguments "$@"
#
# sets `command_line` (a leading space before each argument) and `folders`,
# the host folders mapped to drives D:, E:, F: ... in that order.  An
# argument that is an absolute host path is passed as a DOS path: the folder
# of the first such path is drive D:, and a path outside every folder mapped
# so far maps its own folder to the next drive.  Other arguments are passed
# as they are, so a test can spell a DOS path itself; so is the switch /?.  An argument that DOS
# cannot pass ends the script with status 125.

folders=()
drives=(D E F G H I J K L M N O P Q R S T U V W X Y Z)

# Sets `dos` to the DOS spelling of host path $1, mapping a new drive if
# need be.
dos_path() {
  local path=$1 i folder
  for i in "${!folders[@]}"; do
    case $path in
      "${folders[$i]}"/*)
        dos=${drives[$i]}:\\${path#"${folders[$i]}"/}
        dos=${dos//\//\\}
        return
        ;;
    esac
  done
  folder=$(dirname "$path")
  # An output in a missing folder: the drive is the nearest folder there is.
  while [ ! -d "$folder" ]; do
    folder=$(dirname "$folder")
  done
  folders+=("${folder%/}")
  dos_path "$path"
}

dos_arguments() {
  local arg
  command_line=
  for arg in "$@"; do
    case $arg in
      "/?") ;;
      /*)
        dos_path "$arg"
        arg=$dos
        ;;
    esac
    case $arg in
      *[\<\>\|\"]*)
        echo "$0: DOS cannot pass the argument $arg" >&2
        exit 125
        ;;
    esac
    command_line+=" ${arg//%/%%}"
  done
  # A DOS command tail holds 126 characters.
  if [ ${#command_line} -gt 126 ]; then
    echo "$0: the command line is longer than DOS allows" >&2
    exit 125
  fi
}
