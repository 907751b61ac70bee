#!/bin/sh
# A shell client of the designer on the session bus, with gdbus alone: opens the label given as $1,
# sets its Customer variable by a macro line, prints $2 labels, prints the error id and ends the
# program. Every gdbus call is a client of its own that leaves the bus when it returns.
set -e
call() { gdbus call --session --dest com.quendal.Corvane5 "$@"; }
object=com.quendal.Automation.Object
label=$(call --object-path / --method com.quendal.Automation.GetObject "$1" | sed "s/.*'\(.*\)'.*/\1/")
call --object-path "$label" --method $object.InvokeByName ExecuteMacro 1 '[<"SET Customer=\"SHELL\"">]'
call --object-path "$label" --method $object.InvokeByName Print 1 "[<\"$2\">]"
call --object-path /Application --method $object.InvokeByName ErrorID 2 '[]'
call --object-path /Application --method $object.InvokeByName Quit 1 '[]'
