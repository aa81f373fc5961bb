#include "receivables/ui/relatorio_boletos_janelas.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

const QString kValorBoleto = u"#,0.00;-#,0.00"_s;

QString dataRelatorio(const QVariant &v, const QString &formato)
{
    return v.isNull() ? QString() : db::toDateTime(v).date().toString(formato);
}

struct Coluna {
    const char16_t *titulo;
    const char16_t *campo;
    double largura;
    bool valor;
    bool data;
};

// A column named in `composta` is no column of the rows: the caller fills it.
report::Row linhaRelatorio(const db::RowSet &rs, int i, const std::vector<Coluna> &colunas,
                           const QString &formatoData, const QString &composta = QString())
{
    report::Row row;
    for (const Coluna &c : colunas) {
        const QString campo = QString::fromUtf16(c.campo);
        if (campo == composta)
            continue;
        const QVariant v = rs.value(i, campo);
        if (c.valor)
            row.insert(campo, v.toDouble());
        else if (c.data)
            row.insert(campo, dataRelatorio(v, formatoData));
        else
            row.insert(campo, v.toString().trimmed());
    }
    return row;
}

// The column captions in two lines under the header's last line: a caption that does not fit
// its column gives its second word to the second line. Gives where the rule under them goes.
double titulosColunas(report::Band &cab, const std::vector<Coluna> &colunas,
                      const report::Font &negrito)
{
    double x = 0;
    for (const Coluna &col : colunas) {
        const auto alinha = col.valor ? report::Align::Right : report::Align::Left;
        const QStringList linhas = QString::fromUtf16(col.titulo).split(u'\n');
        for (qsizetype l = 0; l < linhas.size(); ++l)
            cab.text(x, 30.5 - 3.5 * double(linhas.size() - 1 - l), linhas.at(l), negrito,
                     alinha, col.largura - 1);
        x += col.largura;
    }
    return 34;
}

} // namespace

QString codigoItem(const QString &texto)
{
    return texto.section(u'-', 0, 0).trimmed();
}

void FiltrosBoletos::cria(QWidget *janela, QGridLayout *grade, db::Database &db, int empresa,
                          int usuario)
{
    cbbFilial = new QComboBox(janela);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    edtBanco = new QLineEdit(janela);
    edtBanco->setObjectName(u"edtBanco"_s);
    edtBanco->setMaxLength(3);
    cbbCarteiras = new QComboBox(janela);
    cbbCarteiras->setObjectName(u"cbbCarteiras"_s);
    cbbCarteiras->setMinimumWidth(220);
    wwdtpIni = new QDateEdit(janela);
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(janela);
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    const QDate hoje = db::DataServidor(db).date();
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setDate(hoje);
    }
    grade->addWidget(new QLabel(u"Filial"_s, janela), 0, 0);
    grade->addWidget(cbbFilial, 0, 1, 1, 3);
    grade->addWidget(new QLabel(u"Banco"_s, janela), 1, 0);
    grade->addWidget(edtBanco, 1, 1);
    grade->addWidget(new QLabel(u"Carteira"_s, janela), 1, 2);
    grade->addWidget(cbbCarteiras, 1, 3);
    grade->addWidget(new QLabel(u"Período"_s, janela), 2, 0);
    grade->addWidget(wwdtpIni, 2, 1);
    grade->addWidget(new QLabel(u"à"_s, janela), 2, 2);
    grade->addWidget(wwdtpFim, 2, 3);
    const app::LookupScope escopo = app::lookupScope(db, empresa, usuario);
    PreencheComboFiliais(db, escopo, true, cbbFilial);
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    bancoDeixado(db, empresa);
}

void FiltrosBoletos::bancoDeixado(db::Database &db, int empresa)
{
    if (edtBanco->text().trimmed().isEmpty())
        edtBanco->setText(u"000"_s);
    app::LookupScope escopo;
    escopo.company = empresa;
    PreencheComboCarteiras(db, escopo, edtBanco->text().trimmed(), true, cbbCarteiras);
    if (cbbCarteiras->count() > 0)
        cbbCarteiras->setCurrentIndex(0);
}

int FiltrosBoletos::filial() const
{
    return codigoItem(cbbFilial->currentText()).toInt();
}

QString FiltrosBoletos::banco() const
{
    const QString b = edtBanco->text().trimmed();
    return b.isEmpty() ? u"000"_s : b;
}

QString FiltrosBoletos::carteira() const
{
    const QString c = codigoItem(cbbCarteiras->currentText());
    return c.isEmpty() ? u"000"_s : c;
}

report::Document RelatorioBoletosCancelados(const db::RowSet &linhas,
                                            const CabecalhoBoletosCancelados &c)
{
    static const std::vector<Coluna> colunas{
        {u"Seu Núm.", u"SEUNUMERO", 18, false, false},
        {u"Cliente", u"CLIENTE", 52, false, false},
        {u"Dt.Emissão", u"DT_EMISSAO", 19, false, true},
        {u"Dt.Vencto", u"DT_VENCTO", 18, false, true},
        {u"Valor", u"VLR_BOLETO", 20, true, false},
        {u"Dt.Cancel.", u"DATA_CANCEL", 18, false, true},
        {u"Usuário\nCancel.", u"USUARIO_CANCEL", 24, false, false},
        {u"Texto\nCob.", u"TEXTO_DEMONS", 60, false, false},
        {u"Motivo", u"MOTIVO_CANCEL", 45, false, false}};
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(7);
    report::Band &cab = r.pageHeader();
    cab.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    cab.text(0, 5, u"Boletos Cancelados"_s, report::reportFont(11, true));
    cab.text(0, 11,
             c.tituloPeriodo + u" "_s + c.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
                 c.fim.toString(u"dd/MM/yyyy"_s),
             normal);
    cab.text(0, 15, u"Filial   : "_s + c.filial, normal);
    cab.text(0, 19, u"Banco    : "_s + c.banco, normal);
    cab.text(0, 23, u"Carteira : "_s + c.carteira, normal);
    cab.text(largura - 60, 0, u"Emissão : "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s),
             normal);
    cab.pageNumber(largura - 60, 4, 60, u"Página  : %1"_s);
    double x = 0;
    report::Band &det = r.detail();
    det.height(4);
    for (const Coluna &col : colunas) {
        const auto alinha = col.valor ? report::Align::Right : report::Align::Left;
        det.field(x, 0.3, col.largura - 1, QString::fromUtf16(col.campo),
                  col.valor ? kValorBoleto : QString(), alinha, normal);
        x += col.largura;
    }
    const double regra = titulosColunas(cab, colunas, negrito);
    cab.line(0, regra, largura, regra);
    cab.height(regra + 1);
    report::Band &resumo = r.summary();
    resumo.line(0, 1, largura, 1);
    resumo.text(0, 2, u"VALOR TOTAL......"_s, negrito);
    resumo.sum(18 + 52 + 36, 2, 19, u"VLR_BOLETO"_s, kValorBoleto, negrito);
    resumo.height(7);
    report::ReportRun run(r);
    for (int i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaRelatorio(linhas, i, colunas, u"dd/MM/yyyy"_s, u"CLIENTE"_s);
        row.insert(u"CLIENTE"_s, linhas.value(i, u"COD_CLI"_s).toString() + u" "_s +
                                     linhas.value(i, u"CLI_RAZAOSOCIAL"_s).toString().trimmed());
        run.addRow(row);
    }
    return run.finish();
}

report::Document RelatorioBoletos(const db::RowSet &linhas, const CabecalhoBoletos &c)
{
    // The value columns hold a due date's total of millions in the footer's bold figures; with
    // the wallet's dates the columns fill the page's width.
    std::vector<Coluna> colunas{{u"Número\nDocumento", u"SEUNUMERO", 24, false, false},
                                {u"Cliente", u"CLIENTE", 52, false, false},
                                {u"Banco /\nCarteira", u"CARTEIRA", 20, false, false},
                                {u"Data\nEmissão", u"DT_EMISSAO", 15, false, true},
                                {u"Data\nVencto", u"DT_VENCTO", 15, false, true},
                                {u"Valor\nR$", u"VLR_BOLETO", 23, true, false},
                                {u"Valor\nPago ", u"VLR_PAGO", 23, true, false},
                                {u"Valor\nJuros", u"JUROS", 19, true, false},
                                {u"Valor\nDesc", u"VLR_DESCONTO", 19, true, false},
                                {u"Data\nPagto", u"DT_CREDITO", 15, false, true}};
    if (c.comDatasCarteira) {
        colunas.push_back({u"Data\nCompo", u"DT_CMP_CAR", 15, false, true});
        colunas.push_back({u"Data\nGeração", u"DT_GER_ARQ_REM", 15, false, true});
    }
    colunas.push_back({u"Situação", u"SITUACAO", 22, false, false});
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    const double largura = r.setup().contentWidthMm();
    const report::Font negrito = report::reportFont(8, true);
    const report::Font normal = report::reportFont(7);
    report::Band &cab = r.pageHeader();
    cab.text(0, 0, u":: ERP - Tarvo ::"_s, negrito);
    cab.text(0, 5, u":: Relatório de Boletos ::"_s, report::reportFont(11, true));
    cab.text(0, 11, u"Período        : "_s + c.inicio + u" à "_s + c.fim, normal);
    cab.text(0, 15, u"Tipo Data    : "_s + c.tipoData, normal);
    cab.text(0, 19, u"Ocorrências : "_s + c.ocorrencia, normal);
    cab.text(90, 11, u"Filial            : "_s + c.filial, normal);
    cab.text(90, 15, u"Banco        : "_s + c.banco, normal);
    cab.text(90, 19, u"Vendedor   : "_s + c.vendedor, normal);
    cab.text(90, 23, u"Carteiras    : "_s + c.carteira, normal);
    cab.text(largura - 60, 0, u"Emissão    : "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s),
             normal);
    cab.pageNumber(largura - 60, 4, 60, u"Página       : %1"_s);
    report::Band &det = r.detail();
    det.height(4);
    r.setGroup(u"GRUPO_VENCTO"_s);
    report::Band &rodape = r.groupFooter();
    report::Band &resumo = r.summary();
    rodape.text(0, 1, u"Total Vencimento ...:"_s, negrito);
    resumo.line(0, 0.5, largura, 0.5);
    resumo.text(0, 1, u"Total Geral ........:"_s, negrito);
    double x = 0;
    for (const Coluna &col : colunas) {
        const QString campo = QString::fromUtf16(col.campo);
        const auto alinha = col.valor ? report::Align::Right : report::Align::Left;
        det.field(x, 0.3, col.largura - 1, campo, col.valor ? kValorBoleto : QString(), alinha,
                  normal);
        if (col.valor) {
            rodape.sum(x, 1, col.largura - 1, campo, kValorBoleto, negrito);
            resumo.sum(x, 1, col.largura - 1, campo, kValorBoleto, negrito);
        }
        x += col.largura;
    }
    rodape.text(24 + 56, 1, u"Qtd. ...:"_s, negrito);
    rodape.sum(24 + 56 + 14, 1, 10, u"QTD"_s, u"0"_s, negrito);
    resumo.text(24 + 56, 1, u"Qtd. ...:"_s, negrito);
    resumo.sum(24 + 56 + 14, 1, 10, u"QTD"_s, u"0"_s, negrito);
    rodape.height(6);
    resumo.height(6);
    const double regra = titulosColunas(cab, colunas, negrito);
    cab.line(0, regra, largura, regra);
    cab.height(regra + 1);
    report::ReportRun run(r);
    for (int i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaRelatorio(linhas, i, colunas, u"dd/MM/yy"_s);
        row.insert(u"GRUPO_VENCTO"_s,
                   dataRelatorio(linhas.value(i, u"DT_VENCTO"_s), u"yyyy-MM-dd"_s));
        row.insert(u"QTD"_s, 1.0);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::receivables
