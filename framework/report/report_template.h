#pragma once

// Stored report templates: a band report's definition kept as readable text (JSON) in the
// database, so users can design a print of their own (order prints, labels) and the program
// runs it over rows.
//
//   ReportTemplate t = templateFromText(stored);   // throws Error with the reason, in Portuguese
//   Document d = runTemplate(t, rows);
//   QString text = templateToText(t);              // templateFromText(text) gives t back
//
// A template may put several copies of each page on one sheet (a half-page order print carries
// the same page twice, one under the other).

#include "framework/report/band_report.h"

#include <QString>

#include <vector>

namespace tarvo::report {

struct TemplateBand {
    double heightMm = 0.0;
    std::vector<BandItem> items;
};

struct TemplateGroup {
    Grouping grouping;
    TemplateBand header;
    TemplateBand footer;
};

struct ReportTemplate {
    PageSetup page = PageSetup::a4();
    // Copies of each laid-out page on one sheet, stacked from the top (1 or more).
    int copiesPerSheet = 1;
    // The name of the data set whose fields the template reads; empty when it does not say.
    QString dataSource;
    TemplateBand title;
    TemplateBand pageHeader;
    TemplateBand detail;
    TemplateBand summary;
    TemplateBand pageFooter;
    std::vector<TemplateGroup> groups; // outer to inner

    // The band report the template describes (page height divided by the copies per sheet).
    BandReport toReport() const;
    // A template of a report built in code.
    static ReportTemplate fromReport(const BandReport &report);

    // The bands in a fixed order, for lists and editors: title, page header, each group's
    // header, detail, each group's footer (inner to outer), summary, page footer.
    struct BandRef {
        BandKind kind;
        int level; // group level; -1 for the other bands
        TemplateBand *band;
    };
    std::vector<BandRef> bands();
};

// Portuguese name of a band for lists ("Título", "Cabeçalho do grupo COD_PED"...).
QString bandCaption(BandKind kind, const QString &groupField = QString());

QString templateToText(const ReportTemplate &t);
// Throws Error("Modelo de relatório inválido: ...") naming what is wrong and where.
ReportTemplate templateFromText(const QString &text);

// Lays the template out over the rows (sorted by its group keys).
Document runTemplate(const ReportTemplate &t, const std::vector<Row> &rows);

} // namespace tarvo::report
