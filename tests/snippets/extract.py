# The guide's runnable snippets: each fenced block right after a line "<!-- snippet: NAME -->" is
# written, as a reader would copy it, to <out>/NAME.cpp or NAME.vbs. Every expected name must be
# marked exactly once, so that a snippet that loses its mark is not silently left untested.
#   extract.py <guide.md> <out folder> NAME...
import pathlib
import re
import sys

guide, out, expected = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
text = guide.read_text(encoding="utf-8")
found = re.findall(r"^<!-- snippet: ([a-z_]+) -->\n```([a-z+]+)\n(.*?)^```$", text, re.M | re.S)
names = [name for name, _, _ in found]
problems = [f"'{n}' is marked {names.count(n)} times" for n in expected if names.count(n) != 1]
problems += [f"'{n}' is not a snippet the tests know" for n in names if n not in expected]
if problems:
    sys.exit(f"{guide}: " + "; ".join(problems))
out.mkdir(parents=True, exist_ok=True)
extension = {"cpp": ".cpp", "vbscript": ".vbs"}
for name, language, body in found:
    target = out / (name + extension[language])
    # Unchanged files keep their time stamps, so a configure rebuilds nothing that did not change.
    if not target.exists() or target.read_text(encoding="utf-8") != body:
        target.write_text(body, encoding="utf-8")
