#!/usr/bin/python3
"""Writes the keyed-archive files the to-do file tests read, and the seed
files of the to-do archive fuzzer, with Python's own plistlib.

    tools/make_todo_fixtures.py

Every file is an NSKeyedArchiver-style property list, binary (.bin) or XML
(.plist), or a deliberate break of one; the test tables in
tests/DailyTools/tst_todofile.cpp name each file with the result it expects.
Run it again after changing a fixture here.
"""

import os
import plistlib
import struct
from plistlib import UID

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "DailyTools", "data")
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


class Archive:
    """The "$objects" table of one archive; add() returns an object's UID."""

    def __init__(self):
        self.objects = ["$null"]

    def add(self, obj):
        self.objects.append(obj)
        return UID(len(self.objects) - 1)

    def reserve(self):
        return self.add(None)

    def put(self, uid, obj):
        self.objects[uid.data] = obj

    def cls(self, name, chain=None):
        return self.add({"$classname": name, "$classes": chain or [name, "NSObject"]})

    def item(self, title, done, item_class, **changes):
        entry = {"ItemTitle": self.add(title), "Done": done, "$class": item_class}
        entry.update(changes)
        return self.add({k: v for k, v in entry.items() if v is not None})

    def array(self, elements, array_class):
        return self.add({"NS.objects": list(elements), "$class": array_class})

    def data(self, root=None, archiver="NSKeyedArchiver", top=None, xml=False):
        document = {
            "$version": 100000,
            "$archiver": archiver,
            "$top": top if top is not None else {"root": root},
            "$objects": self.objects,
        }
        if xml:
            return plistlib.dumps(xml_uids(document), fmt=plistlib.FMT_XML, sort_keys=False)
        return plistlib.dumps(document, fmt=plistlib.FMT_BINARY, sort_keys=False)


def xml_uids(value):
    """The XML format has no UID type: it writes {"CF$UID": n} in its place."""
    if isinstance(value, UID):
        return {"CF$UID": value.data}
    if isinstance(value, dict):
        return {k: xml_uids(v) for k, v in value.items()}
    if isinstance(value, list):
        return [xml_uids(v) for v in value]
    return value


def item_list(items, array_name="NSArray", array_chain=None, xml=False, **item_changes):
    a = Archive()
    root = a.reserve()
    item_class = a.cls("Vexor.ToDoItem")
    refs = [a.item(title, done, item_class, **item_changes) for title, done in items]
    a.put(root, {"NS.objects": refs, "$class": a.cls(array_name, array_chain)})
    return a.data(root, xml=xml)


def list_with(make_element, xml=False):
    """A list of one good item and one element that make_element(archive) adds."""
    a = Archive()
    good = a.item("Fine", False, a.cls("Vexor.ToDoItem"))
    return a.data(a.array([good, make_element(a)], a.cls("NSArray")), xml=xml)


def foundation(a, name, chain, **values):
    return a.add(dict(values, **{"$class": a.cls(name, chain + ["NSObject"])}))


def dictionary(a, name="NSDictionary", chain=None):
    return foundation(a, name, chain or ["NSDictionary"],
                      **{"NS.keys": [a.add("ItemTitle")], "NS.objects": [a.add("Not an item")]})


XML_ITEMS = [("  Buy milk  ", False), ("Gemüse & Obst 🍎 <&>", True), ("", False), ("Tab\there", True)]


def fixtures():
    files = {}

    # Readable lists.
    files["plistlib_items.bin"] = item_list(
        [("  Buy milk  ", False), ("Gemüse & Obst 🍎", True), ("", False), ("Tab\there", True)])
    files["plistlib_mutable_array.bin"] = item_list(
        [("Call Anna", True)], "NSMutableArray", ["NSMutableArray", "NSArray", "NSObject"])
    files["done_as_integers.bin"] = item_list([("Zero", 0), ("One", 1), ("Two", 2), ("Minus one", -1)])
    files["xml_items.plist"] = item_list(XML_ITEMS, xml=True)
    files["xml_done_as_integer.plist"] = item_list([("Zero", 0), ("Seven", 7)], xml=True)

    # Lists holding one of the platform's own objects beside an item, and
    # roots that are such an object.
    files["element_is_dictionary.bin"] = list_with(dictionary)
    files["element_is_mutable_dictionary.bin"] = list_with(
        lambda a: dictionary(a, "NSMutableDictionary", ["NSMutableDictionary", "NSDictionary"]))
    files["element_is_set.bin"] = list_with(
        lambda a: foundation(a, "NSSet", ["NSSet"], **{"NS.objects": [a.add("In a set")]}))
    files["element_is_string_object.bin"] = list_with(
        lambda a: foundation(a, "NSMutableString", ["NSMutableString", "NSString"], **{"NS.string": "Mutable"}))
    files["element_is_data.bin"] = list_with(
        lambda a: foundation(a, "NSMutableData", ["NSMutableData", "NSData"], **{"NS.data": b"\x00\x01"}))
    files["element_is_date.bin"] = list_with(
        lambda a: foundation(a, "NSDate", ["NSDate"], **{"NS.time": 732110400.0}))
    files["element_is_null.bin"] = list_with(lambda a: foundation(a, "NSNull", ["NSNull"]))
    a = Archive()
    files["root_is_dictionary.bin"] = a.data(dictionary(a))
    files["xml_element_is_dictionary.plist"] = list_with(dictionary, xml=True)
    a = Archive()
    files["xml_root_is_text.plist"] = a.data(a.add("Just a text"), xml=True)

    # Archives whose root is not a list of items.
    a = Archive()
    root = a.item("Lonely", False, a.cls("Vexor.ToDoItem"))
    files["root_is_item.bin"] = a.data(root)

    a = Archive()
    files["root_is_text.bin"] = a.data(a.add("Just a text"))

    a = Archive()
    a.add("unused")
    files["root_missing.bin"] = a.data(top={})

    a = Archive()
    files["root_is_null.bin"] = a.data(UID(0))

    a = Archive()
    array_class = a.cls("NSArray")
    item_class = a.cls("Vexor.ToDoItem")
    files["element_is_text.bin"] = a.data(a.array([a.item("Fine", False, item_class), a.add("Stray")], array_class))

    a = Archive()
    array_class = a.cls("NSArray")
    inner = a.array([a.item("Nested", True, a.cls("Vexor.ToDoItem"))], array_class)
    files["element_is_array.bin"] = a.data(a.array([inner], array_class))

    # Items that decline to decode.
    files["item_without_done.bin"] = item_list([("No flag", None)])
    a = Archive()
    item_class = a.cls("Vexor.ToDoItem")
    files["item_title_not_text.bin"] = a.data(
        a.array([a.add({"ItemTitle": a.add(42), "Done": False, "$class": item_class})], a.cls("NSArray")))
    a = Archive()
    item_class = a.cls("Vexor.ToDoItem")
    files["item_without_title.bin"] = a.data(
        a.array([a.add({"Done": True, "$class": item_class})], a.cls("NSArray")))
    files["done_not_boolean.bin"] = item_list([("Flag as number", 1)])
    files["done_is_text.bin"] = item_list([("Flag as text", "yes")])
    files["dictionary_keys_mismatch.bin"] = list_with(
        lambda a: foundation(a, "NSDictionary", ["NSDictionary"],
                             **{"NS.keys": [a.add("one"), a.add("two")], "NS.objects": [a.add("only")]}))

    # Archives the unarchiver itself refuses.
    a = Archive()
    files["unknown_class.bin"] = a.data(a.array([a.item("Alien", False, a.cls("Other.ToDoItem"))], a.cls("NSArray")))

    a = Archive()
    files["dangling_uid.bin"] = a.data(a.array([UID(99)], a.cls("NSArray")))

    a = Archive()
    root = a.reserve()
    a.put(root, {"NS.objects": [root], "$class": a.cls("NSArray")})
    files["cyclic_array.bin"] = a.data(root)

    a = Archive()
    array_class = a.cls("NSArray")
    inner = a.array([a.item("Deep down", False, a.cls("Vexor.ToDoItem"))], array_class)
    for _ in range(1000):
        inner = a.array([inner], array_class)
    files["deep_object_nesting.bin"] = a.data(inner)

    a = Archive()
    files["wrong_archiver.bin"] = a.data(a.array([], a.cls("NSArray")), archiver="NSArchiver")

    files["plain_plist.bin"] = plistlib.dumps(["Buy milk", "Call Anna"], fmt=plistlib.FMT_BINARY)
    a = Archive()
    files["xml_unknown_class.plist"] = a.data(
        a.array([a.item("Alien", False, a.cls("Other.ToDoItem"))], a.cls("NSArray")), xml=True)
    whole = item_list([("Cut short", True)], xml=True)
    files["xml_truncated.plist"] = whole[:len(whole) // 2]
    files["xml_entities.plist"] = (
        b'<?xml version="1.0"?>\n<!DOCTYPE plist [\n<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">\n'
        b'<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">\n<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">\n]>\n'
        b'<plist version="1.0"><string>&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;</string></plist>\n')
    files["xml_deep_nesting.plist"] = (b'<?xml version="1.0"?><plist version="1.0">' + b"<array>" * 5000 +
                                       b"<true/>" + b"</array>" * 5000 + b"</plist>")
    files["xml_date_value.plist"] = item_list([("Dated", True)], xml=True).replace(
        b"<string>Dated</string>", b"<date>2024-03-14T14:00:00Z</date>")
    files["not_a_plist.bin"] = b"Buy milk\nCall Anna\n"

    # Shared containers: 14 references per level, 24 levels deep. A parser that
    # copies a shared object per reference makes 14^24 nodes of 400 bytes.
    laugh = [True]
    for _ in range(24):
        laugh = [laugh] * 14
    a = Archive()
    files["shared_expansion.bin"] = a.data(a.add({"NS.objects": laugh, "$class": a.cls("NSArray")}))
    return files


def raw_deep_nesting(levels):
    """Arrays nested levels deep by plain references: no writer makes these."""
    out = bytearray(b"bplist00")
    offsets = []
    for i in range(levels):
        offsets.append(len(out))
        out += bytes([0xA1]) + struct.pack(">I", i + 1)
    offsets.append(len(out))
    out += b"\x09"
    table = len(out)
    for offset in offsets:
        out += struct.pack(">I", offset)
    out += bytes(6) + bytes([4, 4]) + struct.pack(">QQQ", len(offsets), 0, table)
    return bytes(out)


def main():
    os.makedirs(DATA, exist_ok=True)
    os.makedirs(CORPUS, exist_ok=True)
    files = fixtures()
    for name, data in files.items():
        with open(os.path.join(DATA, name), "wb") as f:
            f.write(data)
    seeds = dict(files)
    seeds["deep_nesting.bin"] = raw_deep_nesting(200)
    for name, data in seeds.items():
        with open(os.path.join(CORPUS, "seed_" + name), "wb") as f:
            f.write(data)
    print("wrote %d fixtures and %d seeds" % (len(files), len(seeds)))


if __name__ == "__main__":
    main()
