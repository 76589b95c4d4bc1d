#!/usr/bin/python3
"""A worker counts at the shelf in a real headless Chromium: logs in,
searches, counts three products (one by the weight of its open bottle),
answers the question a remainder above the total raises, counts a fourth
while the network is away (the entry waits in the page and goes when the
network is back), and logs out.

Usage: e2e_count.py URL SPKI_SHA256_BASE64 NAME PASSWORD [SCREENSHOT_DIR]
The browser trusts the server's key only (its SPKI hash). Exits 0 when
every step showed what it should; prints the failing step otherwise."""

import os
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as ec
from selenium.webdriver.support.ui import WebDriverWait


def browser(spki, profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                 "--window-size=390,844", "--ignore-certificate-errors-spki-list=" + spki):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    url, spki, name, password = sys.argv[1:5]
    shots = sys.argv[5] if len(sys.argv) > 5 else None
    with tempfile.TemporaryDirectory(prefix="pultavo-chromium-") as profile:
        driver = browser(spki, profile)
        wait = WebDriverWait(driver, 15)

        def shot(label):
            if shots:
                driver.save_screenshot(os.path.join(shots, "phone-" + label + ".png"))

        def field(element_id):
            return wait.until(ec.visibility_of_element_located((By.ID, element_id)))

        def count(search, text, question=False):
            box = field("kereses")
            box.clear()
            box.send_keys(search)
            items = wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#termekek li"))
            if len(items) != 1:
                raise AssertionError("search %r listed %d products" % (search, len(items)))
            items[0].click()
            number = field("szam")
            number.send_keys(text)
            field("rogzites").click()
            if question:
                wait.until(ec.visibility_of_element_located((By.ID, "kerdes")))
                if "MEHET" not in driver.find_element(By.ID, "kerdesSzoveg").text:
                    raise AssertionError("no question asked")
                shot("question")
                field("igen").click()
            wait.until(ec.text_to_be_present_in_element((By.ID, "uzenet"), "rögzítve"))

        try:
            driver.get(url)
            field("nev").send_keys(name)
            field("jelszo").send_keys(password)
            shot("login")
            field("belep").click()
            field("szamolas")
            wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#termekek li")) > 0)
            shot("list")
            count("vodka", "3 + 812 g")
            count("sopr", "20")
            count("ásvány", "40", question=True)
            driver.set_network_conditions(offline=True, latency=0, download_throughput=-1, upload_throughput=-1)
            box = field("kereses")
            box.clear()
            box.send_keys("coca")
            wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#termekek li")) == 1)
            driver.find_element(By.CSS_SELECTOR, "#termekek li").click()
            field("szam").send_keys("30")
            field("rogzites").click()
            wait.until(ec.visibility_of_element_located((By.ID, "varakozik")))
            shot("offline")
            driver.set_network_conditions(offline=False, latency=0, download_throughput=-1, upload_throughput=-1)
            wait.until(ec.invisibility_of_element_located((By.ID, "varakozik")))
            wait.until(ec.text_to_be_present_in_element((By.ID, "uzenet"), "Coca-Cola 0,33: rögzítve"))
            field("kereses").clear()
            field("kereses").send_keys(" ")
            shot("after")
            field("kilep").click()
            field("belep")
        except Exception as failure:  # the step and what the page showed
            shot("failed")
            print("failed:", repr(failure), driver.find_element(By.TAG_NAME, "body").text, file=sys.stderr)
            return 1
        finally:
            driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
