#!/usr/bin/env python3
"""Runs one language's code blocks from docs/manual.md against the library.

Every block marked <!-- snippet: FILE --> is written to FILE in a fresh work
folder. The blocks of the language are checked for a declaration of every
function include/vekturo.h declares, with the header's types in that
language's words; then the example program is built and run with an empty
folder `out` beside it, and must print the line the manual says and write
out/wages.txt exactly as the manual's example file (every line ended by CR LF).
VBA cannot run here: its block is only checked.

Usage: run_snippets.py LANGUAGE --manual M --header H --work DIR
           [--library-dir DIR] [--tool NAME=PATH ...] [--node-modules DIR]
Exits 1, saying why, on the first failure.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

EXTENSIONS = {"vba": ".bas", "pascal": ".pas", "csharp": ".cs", "python": ".py", "node": ".js"}


class Failure(Exception):
    pass


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def snippets(manual):
    """{file name: text} of the marked blocks, in the manual's order."""
    files = {}
    pattern = re.compile(r"<!-- snippet: (\S+) -->\n```[a-z]*\n(.*?)^```", re.S | re.M)
    for name, text in pattern.findall(manual):
        files[name] = files.get(name, "") + text
    return files


def example_file(manual):
    found = re.search(r"<!-- example file[^\n]*-->\n```[a-z]*\n(.*?)^```", manual, re.S | re.M)
    if not found:
        raise Failure("the manual has no example file block")
    return found.group(1).replace("\n", "\r\n").encode("ascii")


def printed_line(manual):
    found = re.search(r"every status checked\) into the existing folder `out`, and prints\n\n"
                      r"    (.+)\n", manual)
    if not found:
        raise Failure("the manual does not say what the examples print")
    return found.group(1)


def declared_functions(header):
    """[(result type, name, [parameter types])] of the header's functions."""
    functions = []
    pattern = re.compile(r"VEK_API\s+([\w\s*]+?)\s*VEK_CALL\s+(Vek\w+)\(([^)]*)\)")
    for result, name, parameters in pattern.findall(header):
        types = []
        for parameter in parameters.split(","):
            parameter = " ".join(parameter.split())
            if parameter in ("", "void"):
                continue
            types.append(normal_type(re.sub(r"\s*\b\w+$", "", parameter)))
        functions.append((normal_type(result), name, types))
    if not functions:
        raise Failure("the header declares no function")
    return functions


def normal_type(text):
    return re.sub(r"\s*\*\s*", "*", " ".join(text.split()))


def words(mapping, c_type, name):
    if c_type not in mapping:
        raise Failure(f"{name}: no word in this language for the C type {c_type}")
    return mapping[c_type]


# Each checker returns, for one header function, what must be wrong with the
# language's text, or None when it declares the function with the right types.

def check_csharp(text, result, name, parameters):
    found = re.findall(r"static\s+extern\s+(\w+)\s+" + name + r"\s*\(([^)]*)\)", text)
    if len(found) != 1:
        return f"{len(found)} declarations 'static extern ... {name}(...)'"
    declared_result, declared_parameters = found[0]
    results = {"int16_t": "short", "int32_t": "int", "const char*": "IntPtr", "void": "void"}
    arguments = {"int16_t": "short", "int32_t": "int", "const char*": "string"}
    expected = [words(arguments, p, name) for p in parameters]
    got = [p.split()[0] for p in declared_parameters.split(",") if p.strip()]
    if declared_result != words(results, result, name) or got != expected:
        return f"declared as {declared_result} {name}({declared_parameters})"
    return None


def check_pascal(text, result, name, parameters):
    found = re.findall(r"^(function|procedure)\s+" + name +
                       r"\b(?:\(([^)]*)\))?\s*(?::\s*(\w+))?\s*;\s*stdcall;\s*external\s+VekturoLib;",
                       text, re.M)
    if len(found) != 1:
        return f"{len(found)} declarations '... {name} ...; stdcall; external VekturoLib;'"
    kind, declared_parameters, declared_result = found[0]
    # Integer is 32 bits on every Delphi target and in Free Pascal's Delphi mode;
    # Delphi's LongInt is 64 bits on 64-bit Linux.
    types = {"int16_t": "SmallInt", "int32_t": "Integer", "const char*": "PAnsiChar"}
    expected_kind = "procedure" if result == "void" else "function"
    got = [p.split(":")[1].strip() for p in declared_parameters.split(";") if p.strip()]
    expected = [words(types, p, name) for p in parameters]
    if kind != expected_kind or got != expected or (
            result != "void" and declared_result != words(types, result, name)):
        return f"declared as {kind} {name}({declared_parameters}): {declared_result}"
    return None


def check_python(text, result, name, parameters):
    types = {"int16_t": "ctypes.c_int16", "int32_t": "ctypes.c_int32",
             "const char*": "ctypes.c_char_p", "void": "None"}
    argtypes = re.findall(r"^" + name + r"\.argtypes = \[(.*)\]$", text, re.M)
    restype = re.findall(r"^" + name + r"\.restype = (.*)$", text, re.M)
    expected = [words(types, p, name) for p in parameters]
    if len(argtypes) != 1 or [a.strip() for a in argtypes[0].split(",") if a.strip()] != expected:
        return f"argtypes {argtypes}, expected [{', '.join(expected)}]"
    if restype != [words(types, result, name)]:
        return f"restype {restype}, expected {words(types, result, name)}"
    return None


def check_node(text, result, name, parameters):
    found = re.findall(r"lib\.func\('([^']*?)\s*__stdcall\s+" + name + r"\(([^)]*)\)'\)", text)
    if len(found) != 1:
        return f"{len(found)} declarations lib.func('... __stdcall {name}(...)')"
    declared_result, declared_parameters = found[0]
    got = []
    for parameter in declared_parameters.split(","):
        parameter = " ".join(parameter.split())
        if parameter not in ("", "void"):
            got.append(normal_type(re.sub(r"\s*\b\w+$", "", parameter)))
    if normal_type(declared_result) != result or got != parameters:
        return f"declared as {declared_result} {name}({declared_parameters})"
    return None


def vba_section(text, vba7):
    found = re.search(r"^#If VBA7 Then\n(.*?)^#Else\n(.*?)^#End If\n", text, re.S | re.M)
    if not found:
        raise Failure("the VBA block has no #If VBA7 Then ... #Else ... #End If around its declarations")
    return found.group(1 if vba7 else 2)


def check_vba_form(section, vba7, result, name, parameters):
    pointer = "LongPtr" if vba7 else "Long"
    results = {"int16_t": "Integer", "int32_t": "Long", "const char*": pointer}
    arguments = {"int16_t": "Integer", "int32_t": "Long", "const char*": "String"}
    kind = "Sub" if result == "void" else "Function"
    declare = "Private Declare PtrSafe " if vba7 else "Private Declare "
    pattern = (r"^" + declare + kind + " " + name + r' Lib "vekturo\.dll" \(([^)]*)\)' +
               ("" if result == "void" else " As " + words(results, result, name)) + r"$")
    found = re.findall(pattern, section, re.M)
    where = "#If VBA7" if vba7 else "#Else"
    if len(found) != 1:
        return f"{where}: no line '{declare}{kind} {name} Lib \"vekturo.dll\" (...)" + (
            "" if result == "void" else " As " + results[result]) + "'"
    got = [p.strip() for p in found[0].split(",") if p.strip()]
    expected = [words(arguments, p, name) for p in parameters]
    if len(got) != len(expected) or any(
            not re.fullmatch(r"ByVal \w+ As " + e, g) for g, e in zip(got, expected)):
        return f"{where}: parameters ({found[0]}), expected ByVal ... As {', '.join(expected)}"
    return None


def check_vba(text, result, name, parameters):
    for vba7 in (True, False):
        problem = check_vba_form(vba_section(text, vba7), vba7, result, name, parameters)
        if problem:
            return problem
    return None


def check_vba_helper(text):
    """One VekText for both: its first line is LongPtr under VBA 7, Long otherwise."""
    heading = (r"^#If VBA7 Then\nPrivate Function VekText\(ByVal Pointer As LongPtr\) As String\n"
               r"#Else\nPrivate Function VekText\(ByVal Pointer As Long\) As String\n#End If\n")
    if len(re.findall(heading, text, re.M)) != 1 or text.count("Function VekText(") != 2:
        raise Failure("the VBA block needs exactly one helper VekText, declared As LongPtr under "
                      "#If VBA7 and As Long under #Else")
    for vba7 in (True, False):
        pointer = "LongPtr" if vba7 else "Long"
        declare = "Private Declare PtrSafe " if vba7 else "Private Declare "
        for needed in (declare + r'Function lstrlenA Lib "kernel32" \(ByVal \w+ As ' + pointer +
                       r"\) As Long",
                       declare + r'Sub CopyMemory Lib "kernel32" Alias "RtlMoveMemory" '
                       r"\(\w+ As Any, ByVal \w+ As " + pointer + r", ByVal \w+ As " + pointer + r"\)"):
            if not re.search("^" + needed + "$", vba_section(text, vba7), re.M):
                raise Failure(f"the VBA block has no line matching '{needed}', which VekText needs")


CHECKERS = {"vba": check_vba, "pascal": check_pascal, "csharp": check_csharp,
            "python": check_python, "node": check_node}


def run(command, work, env):
    done = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} gave {done.returncode}:\n{done.stdout}{done.stderr}")
    return done.stdout


def tool(tools, name):
    path = tools.get(name, "")
    if not path or path.endswith("NOTFOUND"):
        raise Failure(f"{name} was not found when the build was configured: install it "
                      "(cmake/install_packages.sh does)")
    return path


# The manual's commands name the tools by these names; the build found them.
TOOL_OF = {"fpc": "fpc", "mcs": "mcs", "mono": "mono", "python3": "python", "node": "node"}


def manual_commands(manual, language):
    """The lines of the language's <!-- commands: LANGUAGE --> block."""
    found = re.search(r"<!-- commands: %s -->\n```sh\n(.*?)^```" % language, manual, re.S | re.M)
    if not found:
        raise Failure(f"the manual gives no commands to build and run the {language} example "
                      f"(<!-- commands: {language} -->)")
    return [line for line in found.group(1).splitlines() if line.strip()]


def koffi_version(modules):
    found = re.search(r'"version":\s*"([^"]+)"', read(os.path.join(modules, "koffi", "package.json")))
    return found.group(1) if found else ""


def build_and_run(language, manual, work, arguments):
    """Runs the manual's commands as written, in the work folder: the folder
    /usr/local/lib stands for the built library's, the tools are those the
    build found, and `npm install` is the koffi that --node-modules holds,
    which must be the version the manual installs."""
    tools = dict(t.split("=", 1) for t in arguments.tool)
    modules = arguments.node_modules
    printed = ""
    for line in manual_commands(manual, language):
        words = line.replace("/usr/local/lib", arguments.library_dir).split()
        env = dict(os.environ)
        while words and re.match(r"^[A-Z_]+=", words[0]):
            name, value = words.pop(0).split("=", 1)
            if name == "NODE_PATH" and value == "./node_modules":
                value = modules
            env[name] = value
        if words[:2] == ["npm", "install"]:
            wanted = words[-1].split("@")[-1]
            if not os.path.isdir(os.path.join(modules, "koffi")):
                raise Failure(f"koffi is not installed in {modules}: cmake/install_packages.sh "
                              "installs it from npm")
            if koffi_version(modules) != wanted:
                raise Failure(f"the manual installs koffi {wanted}, the build has "
                              f"{koffi_version(modules)}")
            continue
        if words[0] in TOOL_OF:
            words[0] = tool(tools, TOOL_OF[words[0]])
        elif words[0].startswith("./"):
            words[0] = os.path.join(work, words[0][2:])
        printed = run(words, work, env)
    return printed


def check_python_bytes(work, arguments):
    """A file holding a byte that is not UTF-8 (E9, Latin-1's e acute) reads
    through the wrappers without raising, and the text goes back as its bytes."""
    with open(os.path.join(work, "out", "wages.txt"), "rb") as f:
        written = f.read()
    if b"J Smith" not in written:
        raise Failure("the example file holds no payee J Smith")
    with open(os.path.join(work, "out", "e9.txt"), "wb") as f:
        f.write(written.replace(b"J Smith", b"J Sm\xe9th"))
    script = ("import vekturo\n"
              "assert vekturo.read_file('out/e9.txt') == 0\n"
              "name = vekturo.get_read_property(1, 15)\n"
              "assert name.encode(vekturo.ENCODING, vekturo.ERRORS) == b'J Sm\\xe9th', name\n"
              "print('read back')\n")
    env = dict(os.environ)
    env["LD_LIBRARY_PATH"] = arguments.library_dir
    tools = dict(t.split("=", 1) for t in arguments.tool)
    if run([tool(tools, "python"), "-c", script], work, env) != "read back\n":
        raise Failure("the Python wrappers did not read the byte E9 back")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("language", choices=sorted(EXTENSIONS))
    parser.add_argument("--manual", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--library-dir", default="")
    parser.add_argument("--tool", action="append", default=[])
    parser.add_argument("--node-modules", default="")
    arguments = parser.parse_args()
    language = arguments.language
    try:
        manual = read(arguments.manual)
        files = {name: text for name, text in snippets(manual).items()
                 if name.endswith(EXTENSIONS[language])}
        if not files:
            raise Failure(f"the manual has no {language} block (<!-- snippet: *{EXTENSIONS[language]} -->)")
        all_text = "".join(files.values())
        problems = []
        for result, name, parameters in declared_functions(read(arguments.header)):
            problem = CHECKERS[language](all_text, result, name, parameters)
            if problem:
                problems.append(f"{name}: {problem}")
        if problems:
            raise Failure(f"the {language} declarations do not match vekturo.h:\n  " +
                          "\n  ".join(problems))
        if language == "vba":
            check_vba_helper(all_text)
            print("the VBA block declares every function for VBA 7 and for VB6")
            return 0

        work = os.path.abspath(arguments.work)
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(os.path.join(work, "out"))
        for name, text in files.items():
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)
        printed = build_and_run(language, manual, work, arguments)
        expected_line = printed_line(manual)
        if printed.replace("\r\n", "\n") != expected_line + "\n":
            raise Failure(f"the {language} example printed {printed!r}, "
                          f"the manual says {expected_line!r}")
        written_path = os.path.join(work, "out", "wages.txt")
        if not os.path.exists(written_path):
            raise Failure(f"the {language} example wrote no out/wages.txt")
        with open(written_path, "rb") as f:
            written = f.read()
        if written != example_file(manual):
            raise Failure(f"the {language} example wrote\n{written!r}\n"
                          f"where the manual shows\n{example_file(manual)!r}")
        if language == "python":
            check_python_bytes(work, arguments)
        print(f"the {language} example wrote the manual's example file")
        return 0
    except Failure as failure:
        print(f"run_snippets.py {language}: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
