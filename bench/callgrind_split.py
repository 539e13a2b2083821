#!/usr/bin/env python3
"""Splits a callgrind profile's instructions into the GL driver's and the rest.

    callgrind_split.py FILE FRAMES

Prints "total=N driver=N own=N" per frame. The driver is Mesa: libGLESv2, libglapi, libEGL,
the DRI and gallium libraries, LLVM, and code with no object (the shaders llvmpipe compiles).
A call from outside the driver into it counts whole (with whatever it calls, libc's memcpy
included) as the driver's; everything else is the renderer's own: its functions and the libc
calls it makes itself.
"""
import re
import sys

DRIVER = re.compile(r"(libGLESv2|libglapi|libEGL|_dri\.so|libgallium|libLLVM|libdrm|^\?\?\?$|^$)")


def split(path):
    names = {"ob": {}, "fn": {}, "cob": {}, "cfn": {}, "fl": {}, "fi": {}, "fe": {}, "cfi": {}, "cfl": {}}
    fn_object = {}  # function id/name -> object name

    def name_of(kind, value):
        # "(id) name" defines, "(id)" refers; object and file ids are shared across kinds.
        table = {"cob": "ob", "cfn": "fn", "cfi": "fl", "cfl": "fl", "fi": "fl", "fe": "fl"}.get(kind, kind)
        m = re.match(r"\((\d+)\)(?: (.*))?$", value)
        if not m:
            return value
        ident, text = m.group(1), m.group(2)
        if text is not None:
            names[table][ident] = text
            return text
        return names[table].get(ident, "")

    total = driver = 0
    ob = cob = fn = cfn = ""
    pending_call = False
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line:
                continue
            if pending_call:
                # The line after calls= holds the call's inclusive cost.
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                callee_ob = cob or fn_object.get(cfn, ob)
                if not DRIVER.search(fn_object.get(fn, ob) or "") and DRIVER.search(callee_ob or ""):
                    driver += cost
                pending_call = False
                cob = ""
                continue
            key, _, value = line.partition("=")
            if key == "ob":
                ob = name_of("ob", value)
            elif key == "fn":
                fn = name_of("fn", value)
                fn_object.setdefault(fn, ob)
            elif key == "cob":
                cob = name_of("cob", value)
            elif key == "cfn":
                cfn = name_of("cfn", value)
                if cob:
                    fn_object.setdefault(cfn, cob)
            elif key == "calls":
                pending_call = True
            elif key in ("fl", "fi", "fe", "cfi", "cfl"):
                name_of(key, value)
            elif line[0].isdigit() or line[0] in "+-*":
                parts = line.split()
                if len(parts) > 1:
                    total += int(parts[1])
    return total, driver


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    frames = int(sys.argv[2])
    total, driver = split(sys.argv[1])
    # Self costs of driver functions reached from outside are inside the calls' costs; the
    # total is every self cost, so the own part is what is left.
    own = total - driver
    print(f"total={total // frames} driver={driver // frames} own={own // frames}")


if __name__ == "__main__":
    main()
