#!/usr/bin/env python3
"""Writes the seed folders of the fuzz targets from the demo course: make_demo_seeds.py DEMO OUT.

Files of the course (the content files its structure files load, its pages, options and journal template)
are copied as they are (Windows-1251); keys of its structure files give the
action strings, hot keys and values, one seed each; a question bank is joined with its templates,
answers and options entry in the parts the question fuzz target reads."""
import hashlib
import re
import sys
from pathlib import Path

PART = b"\n@@@@\n"


def sections(structure):
    """The sections of a structure file as (name, [(key, value)]) in file order."""
    found = []
    for raw in structure.read_bytes().splitlines():
        line = raw.strip()
        if line.startswith(b"[") and line.endswith(b"]"):
            found.append((line[1:-1].lower(), []))
        elif b"=" in line and found and not line.startswith(b";"):
            key, value = line.split(b"=", 1)
            found[-1][1].append((key.strip().lower(), value.strip()))
    return found


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def write_seed(folder, data):
    write(folder, hashlib.md5(data).hexdigest(), data)


def course_file(demo, name):
    return demo / name.decode("cp1251").replace("\\", "/")


def loaded_files(demo, keyed, kinds):
    """The files the load key of sections of these kinds names."""
    for _, keys in keyed:
        values = dict(keys)
        if values.get(b"type") in kinds and b"load" in values:
            yield course_file(demo, values[b"load"])


def question_seeds(demo, out):
    options = dict(line.split(b"=", 1) for line in (demo / "options.txt").read_bytes().splitlines() if b"=" in line)
    counts = options[b"count_test"].split(b";")
    for index, bank_name in enumerate(options[b"file_test"].split(b";")):
        bank = course_file(demo, bank_name).read_bytes()
        attributes = dict(re.findall(rb'(\w+)="([^"]*)"', bank.split(b"<LISTDATA", 1)[1].split(b">", 1)[0]))
        test_folder = course_file(demo, bank_name).parent
        templates = [(test_folder / attributes[a].decode()).read_bytes() for a in (b"template", b"rep_body")]
        answers = b"1\n0\n1\n2\n"
        write(out / "question", Path(bank_name.decode().replace("\\", "/")).stem,
              PART.join([bank, *templates, answers, counts[index] + b"*1*0*0"]))


def main(demo, out):
    structures = sorted(demo.glob("struct_*.txt"))
    keyed = [section for structure in structures for section in sections(structure)]
    for tree in loaded_files(demo, keyed, {b"tree", b"tree_ex"}):
        write(out / "tree", tree.name, tree.read_bytes())
    for folder, kinds in (("list", {b"list_img"}), ("cells", {b"grid", b"html_grid"}), ("diagram", {b"diagram"})):
        for loaded in loaded_files(demo, keyed, kinds):
            write(out / folder, loaded.name, loaded.read_bytes())
    for page in sorted((demo / "content").glob("*.htm")):
        write(out / "page", page.name, page.read_bytes())
    write(out / "options", "options.txt", (demo / "options.txt").read_bytes())
    write(out / "journal", "Journal.htm", (demo / "content" / "Journal.htm").read_bytes())
    value_keys = re.compile(rb"anchor|width|height|left|top|font|message_font|color\w*|visible|moving|esc_close|"
                            rb"dialog|size|word_wrap|save_pos|center")
    for _, keys in keyed:
        values = dict(keys)
        for key, value in keys:
            if key.endswith(b"action"):
                write_seed(out / "action", value)
            if value_keys.fullmatch(key):
                write_seed(out / "value", value)
        if values.get(b"type") == b"hot_key":
            write_seed(out / "hot_key", b"\n".join(value for key, value in keys if key != b"type"))
    names = [str(path.relative_to(demo)).replace("/", "\\") for path in sorted(demo.rglob("*")) if path.is_file()]
    write(out / "pack_url", "names.txt", "\n".join(names).encode("cp1251"))
    question_seeds(demo, out)


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
