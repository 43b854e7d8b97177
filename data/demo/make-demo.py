#!/usr/bin/env python3
"""Writes the demo installation's UTIL files: five fictional persons in ARCHIVES and BUF.

Person records are CP866 text with CR LF line ends: name, sex, day, month, year, hour,
minute, second (Universal time), latitude degrees and minutes, longitude degrees and minutes
(south and west negative, the minutes carrying the same sign), and a free text line.
Run it again after changing the table; the build copies the files into an installation only
where they are missing.
"""
from pathlib import Path

PERSONS = [
    # file, name, sex, day, month, year, hour, minute, second, lat, lat', lon, lon', text
    ("0001", "Анна Соколова", "Ж", 12, 5, 1978, 23, 52, 0, 55, 45, 37, 37, "Москва"),
    ("0002", "Борис Ветров", "М", 3, 11, 1954, 6, 15, 0, -34, -36, -58, -22, "Буэнос-Айрес"),
    ("0003", "Елена Морозова", "Ж", 21, 8, 1990, 14, 5, 30, -33, -52, 151, 12, "Сидней"),
    ("0004", "Дмитрий Орлов", "М", 29, 2, 1984, 9, 40, 0, 40, 43, -74, 0, "Нью-Йорк"),
    ("0005", "Олег Лебедев", "М", 1, 1, 2001, 0, 7, 0, 55, 2, 82, 55, "Новосибирск"),
]


def write_lines(path: Path, lines):
    path.write_bytes("".join(f"{line}\r\n" for line in lines).encode("cp866"))


def main():
    here = Path(__file__).resolve().parent
    (here / "ARCHIVES").mkdir(exist_ok=True)
    for file, *fields in PERSONS:
        assert len(fields[0]) <= 16 and len(fields[-1]) <= 15, file
        write_lines(here / "ARCHIVES" / file, [str(v) for v in fields])
    write_lines(here / "BUF", ["E", PERSONS[0][0]])


if __name__ == "__main__":
    main()
