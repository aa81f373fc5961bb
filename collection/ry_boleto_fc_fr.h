#pragma once

// The print component of the program's own boleto engine: the engine's bank, beneficiary and
// titles become three print tables laid out by a stored report template (FastReportFile), then
// shown in the preview, sent to a printer, written as PDF or as HTML. The default template ships
// with the program and is copied to the user's folder the first time it is used. Preview and
// printer are the windows layer's: it installs them with DefineSaidaTela.

#include "collection/engine/ry_boleto_fc_class.h"
#include "framework/report/band_report.h"
#include "framework/report/page_model.h"
#include "framework/report/report_template.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::collection {

// The screen outputs of a prepared boleto document.
struct SaidaTelaBoleto {
    // Shows the document; the user may print or save it from there.
    std::function<void(const report::Document &document, const QString &titulo)> preview;
    // Prints on the printer named (the default one when blank); `dialogo`: the print dialog
    // first.
    std::function<void(const report::Document &document, const QString &impressora,
                       bool dialogo)>
        imprime;
};

// The outputs new printers take; the windows layer installs the program's at start.
void DefineSaidaTela(SaidaTelaBoleto saida);

// "000" form of the bank number (at least three digits).
QString NumeroBancoImpressao(int numero);
// One digit, "X" above 9.
QString DigitoBancoImpressao(int digito);

// The default boleto template in the user's folder (copied there on first use).
QString ArquivoModeloBoletoPadrao();

class TRyBoletoFCFR final : public engine::TRyBoletoFCClass {
public:
    TRyBoletoFCFR();
    ~TRyBoletoFCFR() override;

    QString About() const { return QStringLiteral("RyBoletoFCFR ver: 0.0.15"); }

    QString FastReportFile;
    // The printer to use; the default printer when blank.
    QString Impressora;
    // No dialog, preview or progress; the template is loaded once and kept.
    bool ModoThread = false;
    bool IncorporarBackgroundPdf = false;
    bool IncorporarFontesPdf = false;
    // Preview and printer of this component (the installed ones at creation).
    SaidaTelaBoleto Saida;

    // Prints, previews or exports every title of the engine's list, by Filtro. Throws Error
    // with the reason (no engine, an empty list, no template, a template that does not read).
    void Imprimir() override;

    // The print tables of the last Imprimir: the bank row, the beneficiary row, one title row
    // each (names as the template reads them, "Banco.Numero", "Titulo.LinhaDigitavel"...).
    const report::Row &cdsBanco() const { return banco_; }
    const report::Row &cdsCedente() const { return cedente_; }
    const std::vector<report::Row> &cdsTitulo() const { return titulos_; }
    // The pages laid out by the last Imprimir.
    const report::Document &Documento() const { return documento_; }
    // The template file loaded in thread mode (empty until the first print).
    const QString &ArquivoCarregado() const { return carregado_; }

private:
    void limpaTabelas();
    void preencheTabelas();
    const report::ReportTemplate &carregaModelo();
    void saida();

    report::Row banco_;
    report::Row cedente_;
    std::vector<report::Row> titulos_;
    report::Document documento_;
    std::optional<report::ReportTemplate> modelo_;
    QString carregado_;
};

// Writes the laid-out boleto as one HTML file of our own: every text escaped, the bars as a PNG
// picture inside the page.
void EscreveHtmlBoleto(const report::Document &documento, const QString &caminho);

} // namespace tarvo::collection
