#!/usr/bin/env python3
"""Writes the sample surfaces of Library/ (run from anywhere; standard library only).

dome.stl          hemisphere cap, binary STL
duct.stl          square-to-round duct transition, ASCII STL
funnel.obj        truncated cone, OBJ with one group
saddle.dxf        hyperbolic paraboloid, DXF 3DFACE entities
sphere_hole.3ds   sphere with a circular hole at the top, 3DS
"""
import math
import os
import struct
import sys


def grid_faces(rows, cols, index, closed_cols=False):
    """Triangles of a (rows+1) x (cols+1) grid of vertices, as index triples."""
    faces = []
    for r in range(rows):
        for c in range(cols):
            c1 = (c + 1) % cols if closed_cols else c + 1
            a, b = index(r, c), index(r, c1)
            d, e = index(r + 1, c), index(r + 1, c1)
            faces.append((a, b, e))
            faces.append((a, e, d))
    return faces


def dome(radius=100.0, rings=24, segments=48):
    """Hemisphere from the equator (z = 0) to the pole, pole as one vertex."""
    verts = []
    for r in range(rings):
        phi = (math.pi / 2) * r / rings
        for s in range(segments):
            t = 2 * math.pi * s / segments
            verts.append((radius * math.cos(phi) * math.cos(t),
                          radius * math.cos(phi) * math.sin(t), radius * math.sin(phi)))
    pole = len(verts)
    verts.append((0.0, 0.0, radius))
    faces = grid_faces(rings - 1, segments, lambda r, c: r * segments + c, closed_cols=True)
    top = (rings - 1) * segments
    for s in range(segments):
        faces.append((top + s, top + (s + 1) % segments, pole))
    return verts, faces


def duct(side=200.0, radius=80.0, height=150.0, rows=12, per_side=12):
    """Square bottom (z = 0) blending into a round top (z = height)."""
    n = 4 * per_side
    verts = []
    for r in range(rows + 1):
        f = r / rows
        for i in range(n):
            t = 2 * math.pi * i / n + math.pi / 4
            # point on the square with the same polar angle
            cx, cy = math.cos(t), math.sin(t)
            m = max(abs(cx), abs(cy))
            sx, sy = side / 2 * cx / m, side / 2 * cy / m
            rx, ry = radius * cx, radius * cy
            verts.append(((1 - f) * sx + f * rx, (1 - f) * sy + f * ry, f * height))
    faces = grid_faces(rows, n, lambda r, c: r * n + c, closed_cols=True)
    return verts, faces


def funnel(r0=120.0, r1=30.0, height=160.0, rows=10, segments=40):
    verts = []
    for r in range(rows + 1):
        f = r / rows
        rad = r0 + (r1 - r0) * f
        for s in range(segments):
            t = 2 * math.pi * s / segments
            verts.append((rad * math.cos(t), rad * math.sin(t), height * f))
    faces = grid_faces(rows, segments, lambda r, c: r * segments + c, closed_cols=True)
    return verts, faces


def saddle(size=200.0, depth=40.0, cells=20):
    verts = []
    for r in range(cells + 1):
        for c in range(cells + 1):
            x = -size / 2 + size * c / cells
            y = -size / 2 + size * r / cells
            verts.append((x, y, depth * ((x / (size / 2)) ** 2 - (y / (size / 2)) ** 2)))
    faces = grid_faces(cells, cells, lambda r, c: r * (cells + 1) + c)
    return verts, faces


def sphere_with_hole(radius=90.0, rings=20, segments=40, hole_rings=3):
    """Sphere whose top `hole_rings` rings are left open; south pole closed."""
    verts = []
    # rings from the hole edge (near the north pole) down to just above the south pole
    for r in range(hole_rings, rings):
        theta = math.pi * r / rings
        for s in range(segments):
            t = 2 * math.pi * s / segments
            verts.append((radius * math.sin(theta) * math.cos(t),
                          radius * math.sin(theta) * math.sin(t), radius * math.cos(theta)))
    count = rings - hole_rings
    faces = grid_faces(count - 1, segments, lambda r, c: r * segments + c, closed_cols=True)
    # grid rows run downwards: flip to keep the normals outwards
    faces = [(a, c, b) for a, b, c in faces]
    pole = len(verts)
    verts.append((0.0, 0.0, -radius))
    last = (count - 1) * segments
    for s in range(segments):
        faces.append((last + (s + 1) % segments, last + s, pole))
    return verts, faces


def normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def write_binary_stl(path, verts, faces):
    with open(path, "wb") as f:
        f.write(b"Ovenna sample".ljust(80, b" "))
        f.write(struct.pack("<I", len(faces)))
        for a, b, c in faces:
            pa, pb, pc = verts[a], verts[b], verts[c]
            f.write(struct.pack("<12fH", *normal(pa, pb, pc), *pa, *pb, *pc, 0))


def write_ascii_stl(path, name, verts, faces):
    with open(path, "w", newline="\n") as f:
        f.write(f"solid {name}\n")
        for a, b, c in faces:
            n = normal(verts[a], verts[b], verts[c])
            f.write("  facet normal %.6e %.6e %.6e\n    outer loop\n" % n)
            for p in (verts[a], verts[b], verts[c]):
                f.write("      vertex %.6f %.6f %.6f\n" % p)
            f.write("    endloop\n  endfacet\n")
        f.write(f"endsolid {name}\n")


def write_obj(path, name, verts, faces):
    with open(path, "w", newline="\n") as f:
        f.write("# Ovenna sample\n")
        for p in verts:
            f.write("v %.6f %.6f %.6f\n" % p)
        f.write(f"g {name}\n")
        for a, b, c in faces:
            f.write(f"f {a + 1} {b + 1} {c + 1}\n")


def write_dxf_faces(path, verts, faces):
    with open(path, "w", newline="\r\n") as f:
        f.write("0\nSECTION\n2\nENTITIES\n")
        for a, b, c in faces:
            f.write("0\n3DFACE\n8\n0\n")
            for k, p in enumerate((verts[a], verts[b], verts[c], verts[c])):
                f.write(f"1{k}\n{p[0]:.6f}\n2{k}\n{p[1]:.6f}\n3{k}\n{p[2]:.6f}\n")
        f.write("0\nENDSEC\n0\nEOF\n")


def chunk(cid, payload):
    return struct.pack("<HI", cid, 6 + len(payload)) + payload


def write_3ds(path, name, verts, faces):
    vertex_list = struct.pack("<H", len(verts)) + b"".join(struct.pack("<3f", *p) for p in verts)
    face_list = struct.pack("<H", len(faces)) + b"".join(
        struct.pack("<4H", a, b, c, 7) for a, b, c in faces)
    mesh = chunk(0x4100, chunk(0x4110, vertex_list) + chunk(0x4120, face_list))
    obj = chunk(0x4000, name.encode() + b"\0" + mesh)
    data = chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)) + chunk(0x3D3D, obj))
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "Library")
    os.makedirs(out, exist_ok=True)
    write_binary_stl(os.path.join(out, "dome.stl"), *dome())
    write_ascii_stl(os.path.join(out, "duct.stl"), "duct", *duct())
    write_obj(os.path.join(out, "funnel.obj"), "funnel", *funnel())
    write_dxf_faces(os.path.join(out, "saddle.dxf"), *saddle())
    write_3ds(os.path.join(out, "sphere_hole.3ds"), "sphere", *sphere_with_hole())


if __name__ == "__main__":
    main()
