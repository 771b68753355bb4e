#!/usr/bin/python3
# The guide and the reference as HTML pages beside their Markdown, for a Windows user who opens
# them with a double click: rendered with Debian's python3-markdown (run by /usr/bin/python3, whose
# packages it is), links between the pages pointed at the .html files, pictures kept relative.
#   render_docs.py <docs folder>      writes guide.html and reference.html there
import pathlib
import re
import sys

import markdown

docs = pathlib.Path(sys.argv[1])
page = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>{title}</title>
<style>
body {{ font-family: Segoe UI, Tahoma, sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.45; }}
code, pre {{ font-family: Consolas, monospace; background: #f4f4f4; }}
pre {{ padding: 0.6em; overflow-x: auto; }}
table {{ border-collapse: collapse; }} td, th {{ border: 1px solid #ccc; padding: 0.2em 0.5em; vertical-align: top; }}
</style></head><body>
{body}
</body></html>
"""
for name in ("guide", "reference"):
    text = (docs / f"{name}.md").read_text(encoding="utf-8")
    # Links to the sibling pages (with or without an anchor) go to their HTML.
    text = re.sub(r"\]\((guide|reference)\.md(#[^)]*)?\)", lambda m: f"]({m.group(1)}.html{m.group(2) or ''})", text)
    html = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"])
    title = re.search(r"^# (.+)$", text, re.M).group(1)
    (docs / f"{name}.html").write_text(page.format(title=title, body=html), encoding="utf-8")
