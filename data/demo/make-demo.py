#!/usr/bin/env python3
"""Writes the demo installation's UTIL files: five fictional persons in ARCHIVES, their side
files in PERSONS, and BUF.

Person records are CP866 text with CR LF line ends: name, sex, day, month, year, hour,
minute, second (Universal time), latitude degrees and minutes, longitude degrees and minutes
(south and west negative, the minutes carrying the same sign), and a free text line.
Each side file (UTF-8 JSON) holds the birth as the client gave it: the town, its zone, and
the local clock time of the record's UT moment on that zone's clock (read with Python's
zoneinfo from the system's tzdata). Where the record's coordinates are the atlas town's to the
minute of arc the place is the atlas's; otherwise the record's own, typed ("manual").
Run it again after changing the table; the build copies the files into an installation only
where they are missing.
"""
import datetime
import json
import zoneinfo
from pathlib import Path

PERSONS = [
    # file, name, sex, day, month, year, hour, minute, second, lat, lat', lon, lon', text
    ("0001", "Анна Соколова", "Ж", 12, 5, 1978, 23, 52, 0, 55, 45, 37, 37, "Москва"),
    ("0002", "Борис Ветров", "М", 3, 11, 1954, 6, 15, 0, -34, -36, -58, -22, "Буэнос-Айрес"),
    ("0003", "Елена Морозова", "Ж", 21, 8, 1990, 14, 5, 30, -33, -52, 151, 12, "Сидней"),
    ("0004", "Дмитрий Орлов", "М", 29, 2, 1984, 9, 40, 0, 40, 43, -74, 0, "Нью-Йорк"),
    ("0005", "Олег Лебедев", "М", 1, 1, 2001, 0, 7, 0, 55, 2, 82, 55, "Новосибирск"),
]


# file: town, region, country, zone, atlas latitude and longitude (libgeonames' towns)
PLACES = {
    "0001": ("Москва", "Москва", "Россия", "Europe/Moscow", 55.75222, 37.61556),
    "0002": ("Буэнос-Айрес", "Buenos Aires F.D.", "Аргентина",
             "America/Argentina/Buenos_Aires", -34.61315, -58.37723),
    "0003": ("Сидней", "Новый Южный Уэльс", "Австралия", "Australia/Sydney",
             -33.86785, 151.20732),
    "0004": ("Нью-Йорк", "Нью-Йорк", "США", "America/New_York", 40.71427, -74.00597),
    "0005": ("Новосибирск", "Новосибирская область", "Россия", "Asia/Novosibirsk",
             55.0415, 82.9346),
}


def tzdata_version():
    first = Path("/usr/share/zoneinfo/tzdata.zi").read_text().splitlines()[0]
    return first.removeprefix("# version ").strip()


def to_minutes(degrees):
    """Degrees and minutes as the record stores them (both signed)."""
    minutes = round(abs(degrees) * 60)
    sign = -1 if degrees < 0 else 1
    return sign * (minutes // 60), sign * (minutes % 60)


def side_file(file, name, sex, day, month, year, hour, minute, second, lat, lat_m, lon, lon_m,
              text):
    town, region, country, zone, atlas_lat, atlas_lon = PLACES[file]
    ut = datetime.datetime(year, month, day, hour, minute, second, tzinfo=datetime.timezone.utc)
    local = ut.astimezone(zoneinfo.ZoneInfo(zone))
    atlas = to_minutes(atlas_lat) == (lat, lat_m) and to_minutes(atlas_lon) == (lon, lon_m)
    moment = ut.strftime("%Y-%m-%dT%H:%M:%S")
    return {
        "version": 1,
        "file": file,
        "fullName": name,
        "sex": "f" if sex == "Ж" else "m",
        "comment": text,
        "place": {
            "name": town, "region": region, "country": country,
            "latitude": atlas_lat if atlas else lat + lat_m / 60,
            "longitude": atlas_lon if atlas else lon + lon_m / 60,
            "zone": zone, "source": "atlas" if atlas else "manual",
        },
        "local": {"date": local.strftime("%Y-%m-%d"), "time": local.strftime("%H:%M:%S"),
                  "calendar": "gregorian"},
        "offsetSeconds": int(local.utcoffset().total_seconds()),
        "offsetSource": "atlas",
        "zoneAbbrev": local.tzname(),
        "summerTime": bool(local.dst()),
        "meanTime": False,
        "tzdata": tzdata_version(),
        "firstUt": moment,
        "recordedUt": moment,
    }


def write_lines(path: Path, lines):
    path.write_bytes("".join(f"{line}\r\n" for line in lines).encode("cp866"))


def main():
    here = Path(__file__).resolve().parent
    (here / "ARCHIVES").mkdir(exist_ok=True)
    for file, *fields in PERSONS:
        assert len(fields[0]) <= 16 and len(fields[-1]) <= 15, file
        write_lines(here / "ARCHIVES" / file, [str(v) for v in fields])
    (here / "PERSONS").mkdir(exist_ok=True)
    for person in PERSONS:
        text = json.dumps(side_file(*person), ensure_ascii=False, indent=2) + "\n"
        (here / "PERSONS" / f"{person[0]}.json").write_text(text, encoding="utf-8")
    write_lines(here / "BUF", ["E", PERSONS[0][0]])


if __name__ == "__main__":
    main()
