#pragma once

// A band report drawn line by line: the canvas, the current font and line, and texts placed
// at a column (right-aligned ones end at x).

#include "framework/report/canvas.h"
#include "framework/report/standard_header.h"

#include <QString>

namespace tarvo::reports {

struct FolhaRelatorio {
    explicit FolhaRelatorio(report::Orientation o = report::Orientation::Portrait,
                            double pontos = 8)
        : canvas(report::PageSetup::a4(o)), fonte(report::fixedFont(pontos))
    {
    }
    report::Canvas canvas;
    report::Font fonte;
    double y = 0;
    void texto(double x, const QString &t) { canvas.text(x, y, t, fonte); }
    void direita(double x, double largura, const QString &t)
    {
        canvas.text(x - largura, y, t, fonte, report::Align::Right, largura);
    }
    void negrito(double x, const QString &t)
    {
        fonte.bold = true;
        texto(x, t);
        fonte.bold = false;
    }
};

// Writes "Página: n de total" on every page, right-aligned to end at x: the total is known only
// once the document is drawn.
void NumeraPaginas(report::Document &doc, double x, double y, const report::Font &fonte);

// "dd/MM/yyyy", empty for NULL.
QString DiaRelatorio(const QVariant &v);

} // namespace tarvo::reports
