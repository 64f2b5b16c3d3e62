#!/usr/bin/python3
"""Checks a nesting layout on its own, with shapely (not with the nesting engine's geometry).

usage: nest_check.py INSTANCE.json LAYOUT.json [--spacing D] [--sheet-length L]

LAYOUT.json is the line ovenna-nest prints. Every copy must be placed once (or listed as
unplaced), at an allowed angle, inside the strip (or its sheet), no two pieces may overlap by
more than 1e-6 of the smaller piece's area, pieces keep the spacing from each other and from
the edges, and the reported length and utilisation must match the placements.
Prints "ok" and exits 0, or prints every fault and exits 1.
"""
import argparse
import json
import math
import sys
from collections import Counter

from shapely import affinity
from shapely.geometry import Polygon, box


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("instance")
    parser.add_argument("layout")
    parser.add_argument("--spacing", type=float, default=0.0)
    parser.add_argument("--sheet-length", type=float, default=0.0)
    args = parser.parse_args()
    instance = json.load(open(args.instance))
    layout = json.load(open(args.layout))
    height = instance["strip_height"]
    items = {item["id"]: item for item in instance["items"]}
    faults = []
    tolerance = 1e-6 * height

    placed = Counter(p["item"] for p in layout["placements"]) + Counter(layout.get("unplaced", []))
    for item_id, item in items.items():
        if placed[item_id] != item["demand"]:
            faults.append(f"item {item_id}: {placed[item_id]} copies in the layout, {item['demand']} asked for")

    pieces = []
    for n, p in enumerate(layout["placements"]):
        item = items.get(p["item"])
        if item is None:
            faults.append(f"placement {n}: unknown item {p['item']}")
            continue
        if not any(abs(((p["angle"] - a) + 180) % 360 - 180) < 1e-9 for a in item["allowed_orientations"]):
            faults.append(f"placement {n}: angle {p['angle']} not allowed for item {p['item']}")
        shape = Polygon(item["shape"]["data"])
        shape = affinity.rotate(shape, p["angle"], origin=(0, 0))
        shape = affinity.translate(shape, p["x"], p["y"])
        pieces.append((n, p.get("sheet", 0), shape))

    sheet_length = args.sheet_length
    length = layout["length"]
    for n, sheet, shape in pieces:
        minx, miny, maxx, maxy = shape.bounds
        limit = sheet_length if sheet_length > 0 else length
        margin = args.spacing
        if minx < margin - tolerance or miny < margin - tolerance or maxy > height - margin + tolerance \
                or maxx > limit - margin + tolerance:
            faults.append(f"placement {n}: outside the material ({minx}, {miny}, {maxx}, {maxy})")

    if pieces and sheet_length <= 0:
        used = max(shape.bounds[2] for _, _, shape in pieces) + args.spacing
        if abs(used - length) > tolerance:
            faults.append(f"length {length} but the pieces use {used}")
        area = sum(shape.area for _, _, shape in pieces)
        if abs(area / (height * length) - layout["utilisation"]) > 1e-6:
            faults.append(f"utilisation {layout['utilisation']} but the pieces fill {area / (height * length)}")

    shapes = [shape for _, _, shape in pieces]
    reach = [box(*shape.bounds).buffer(args.spacing, join_style=2) for shape in shapes]
    for i, (n, sheet, shape) in enumerate(pieces):
        for j in range(i + 1, len(pieces)):
            if pieces[j][1] != sheet or not reach[i].intersects(reach[j]):
                continue
            other = shapes[j]
            overlap = shape.intersection(other).area
            if overlap > 1e-6 * min(shape.area, other.area):
                faults.append(f"placements {n} and {pieces[j][0]} overlap by {overlap}")
            elif args.spacing > 0 and shape.distance(other) < args.spacing * (1 - 1e-6):
                faults.append(f"placements {n} and {pieces[j][0]} are {shape.distance(other)} apart")

    if faults:
        print("\n".join(faults))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
