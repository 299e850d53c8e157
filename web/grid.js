// The console grid on a canvas: cells of whole device pixels, each drawn with its own
// background and its glyph clipped to it, so no cell's paint reaches a neighbour. Only the
// cells that changed since the last drawing are drawn, once per display frame.
'use strict';

const VarnholtGrid = (() => {
  // The console font's vertical metrics, in font units: the line box runs from the ascent
  // to the descent, and a cell is one advance wide.
  const unitsPerEm = 2048;
  const ascent = 1901;
  const lineUnits = 1901 + 483;
  const advanceUnits = 1233;
  // The underscore's stroke, the lowest 80 units of the line box: drawn as a bar so that
  // it is at least a device pixel thick at every size.
  const underscoreUnits = 80;
  const underscore = 0x5f;
  const space = 0x20;

  // The classic console palette, by attribute nibble: bit 0 blue, 1 green, 2 red, 3 bright.
  const palette = [
    '#000000', '#000080', '#008000', '#008080', '#800000', '#800080', '#808000', '#c0c0c0',
    '#808080', '#0000ff', '#00ff00', '#00ffff', '#ff0000', '#ff00ff', '#ffff00', '#ffffff',
  ];

  // Cells of a frame alternate character and attribute.
  const foreground = (attr) => attr & 15;
  const background = (attr) => (attr >> 4) & 15;

  // The height of a cell, in device pixels, whose width is `cellWidth`.
  const heightForWidth = (cellWidth) => Math.round(cellWidth * lineUnits / advanceUnits);
  const widthForHeight = (cellHeight) => Math.round(cellHeight * advanceUnits / lineUnits);
  // The font size whose line box is `cellHeight` high, and the advance of that size.
  const fontSizeForHeight = (cellHeight) => cellHeight * unitsPerEm / lineUnits;
  const advanceForSize = (size) => size * advanceUnits / unitsPerEm;

  // Glyphs already drawn, one cell each, in the colours they were drawn in: copying a cell
  // from here is much cheaper than laying out and clipping the text again.
  class GlyphAtlas {
    constructor(cellWidth, cellHeight, fontFamily) {
      this.cellWidth = cellWidth;
      this.cellHeight = cellHeight;
      this.fontFamily = fontFamily;
      this.perRow = 64;
      this.canvas = document.createElement('canvas');
      this.canvas.width = this.perRow * cellWidth;
      this.canvas.height = 8 * cellHeight;
      this.context = this.canvas.getContext('2d');
      this.slots = new Map();
    }

    // The atlas position of `ch` in colour `fg`, drawing it there first if need be.
    slot(ch, fg) {
      const key = ch * 16 + fg;
      let slot = this.slots.get(key);
      if (slot === undefined) {
        slot = this.slots.size;
        this.slots.set(key, slot);
        this.draw(ch, fg, slot);
      }
      return slot;
    }

    grow(rows) {
      const old = this.canvas;
      this.canvas = document.createElement('canvas');
      this.canvas.width = old.width;
      this.canvas.height = rows * this.cellHeight;
      this.context = this.canvas.getContext('2d');
      this.context.drawImage(old, 0, 0);
    }

    draw(ch, fg, slot) {
      const w = this.cellWidth;
      const h = this.cellHeight;
      const row = Math.floor(slot / this.perRow);
      if ((row + 1) * h > this.canvas.height) this.grow(row * 2 + 2);
      const x = (slot % this.perRow) * w;
      const y = row * h;
      const c = this.context;
      c.save();
      c.beginPath();
      c.rect(x, y, w, h);
      c.clip();
      c.fillStyle = palette[fg];
      if (ch === underscore) {
        const thickness = Math.max(1, Math.round(h * underscoreUnits / lineUnits));
        c.fillRect(x, y + h - thickness, w, thickness);
      } else {
        // The font is sized so that its line box is the cell's height, and stretched to the
        // cell's width: block and line characters then meet their neighbours exactly.
        const size = fontSizeForHeight(h);
        c.font = `${size}px ${this.fontFamily}`;
        c.textBaseline = 'alphabetic';
        c.translate(x, y + h * ascent / lineUnits);
        c.scale(w / advanceForSize(size), 1);
        c.fillText(String.fromCodePoint(ch), 0, 0);
      }
      c.restore();
    }
  }

  class Grid {
    // `canvas` shows the grid; `fontFamily` is the CSS font list of the console font.
    constructor(canvas, fontFamily) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.fontFamily = fontFamily;
      this.columns = 0;
      this.rows = 0;
      this.cellWidth = 0;
      this.cellHeight = 0;
      this.atlas = null;
      this.drawn = new Uint32Array(0);  // what the canvas shows, as frame cells
    }

    // Sets the cell size in device pixels and the grid's size in cells; everything is drawn
    // again at the next `draw`.
    resize(columns, rows, cellWidth, cellHeight) {
      if (columns === this.columns && rows === this.rows && cellWidth === this.cellWidth &&
          cellHeight === this.cellHeight) {
        return;
      }
      this.columns = columns;
      this.rows = rows;
      this.cellWidth = cellWidth;
      this.cellHeight = cellHeight;
      this.canvas.width = columns * cellWidth;
      this.canvas.height = rows * cellHeight;
      this.atlas = new GlyphAtlas(cellWidth, cellHeight, this.fontFamily);
      this.drawn = new Uint32Array(0);
    }

    // Draws the cells of `cells` (character, attribute per cell, row by row, this grid's
    // size) that differ from what is shown: the backgrounds of a run of changed cells in one
    // colour at once, then their glyphs. Returns a flag per row, true where it changed.
    draw(cells) {
      const all = this.drawn.length !== cells.length;
      if (all) this.drawn = new Uint32Array(cells.length);
      const c = this.context;
      const w = this.cellWidth;
      const h = this.cellHeight;
      const atlas = this.atlas;
      const changedRows = [];
      for (let y = 0; y < this.rows; ++y) {
        let rowChanged = false;
        let runStart = 0;
        let runLength = 0;
        let runColour = -1;
        const fill = () => {
          if (runLength === 0) return;
          c.fillStyle = palette[runColour];
          c.fillRect(runStart * w, y * h, runLength * w, h);
          runLength = 0;
        };
        const glyphs = [];
        for (let x = 0; x < this.columns; ++x) {
          const i = (y * this.columns + x) * 2;
          const ch = cells[i];
          const attr = cells[i + 1] & 0xff;
          if (!all && this.drawn[i] === ch && this.drawn[i + 1] === attr) {
            fill();
            continue;
          }
          this.drawn[i] = ch;
          this.drawn[i + 1] = attr;
          rowChanged = true;
          // An unchanged cell ends the run before it, so a run goes on up to this cell.
          if (runLength > 0 && runColour !== background(attr)) fill();
          if (runLength === 0) {
            runStart = x;
            runColour = background(attr);
          }
          ++runLength;
          if (ch !== space && foreground(attr) !== background(attr)) glyphs.push(x, atlas.slot(ch, foreground(attr)));
        }
        fill();
        for (let g = 0; g < glyphs.length; g += 2) {
          const slot = glyphs[g + 1];
          c.drawImage(atlas.canvas, (slot % atlas.perRow) * w, Math.floor(slot / atlas.perRow) * h,
                      w, h, glyphs[g] * w, y * h, w, h);
        }
        changedRows.push(rowChanged);
      }
      return changedRows;
    }
  }

  return { Grid, heightForWidth, widthForHeight, fontSizeForHeight, advanceForSize };
})();
