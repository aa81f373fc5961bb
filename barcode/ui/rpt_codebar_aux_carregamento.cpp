/*
 * Asks for a batch, optional stock sectors, a type and an order, then previews the loading report.
 * PesquisaLote fills the itinerary and vehicle that later go into the report header, and
 * SelecaoAlterada loads the sector list whose ticks become the filter. Printing picks one of two
 * row procedures by type, stops with a message on an error or an empty result, and hands the rows
 * to RelatorioAuxCarregamento. That function only needs the rows and the header data, so it builds
 * the document without the window.
 */
#include "barcode/ui/rpt_codebar_aux_carregamento.h"

#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/expedicao/conferencia_pedido.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

struct Coluna {
    double x;
    double largura;
    const char16_t *titulo;
    const char *campo;
    report::Align alinhamento;
};

// Positions and widths are in millimetres. The last column ends at 180 + 17 = 197, just inside the
// 197.3 that A4 portrait leaves after two margins of 6.35, so widening one column means taking the
// space from another. The _TXT fields are made in RelatorioAuxCarregamento; the others must exist
// in the row set under these names.
const Coluna kColunas[] = {
    {0, 22, u"Cód.", "COD_PROD", report::Align::Right},      {24, 78, u"Descrição", "PRODUTO", report::Align::Left},
    {104, 22, u"Total", "QTD_TXT", report::Align::Right},    {128, 10, u"Un.", "UNID", report::Align::Left},
    {140, 18, u"P.E.", "PE_TXT", report::Align::Right},      {160, 18, u"Fator", "FATOR_TXT", report::Align::Right},
    {180, 17, u"Qtd.", "RESTO_TXT", report::Align::Right},
};

// A null quantity reads as 0 and so leaves the column blank, unit included. A value of 3 with unit
// "CX " and no decimals gives "3 CX".
QString numeroUnidade(double v, const QString &unid, int casas)
{
    return v > 0 ? formatFloat(v, casas) + u" "_s + unid.trimmed()
                 : QString();
}

} // namespace

report::Document RelatorioAuxCarregamento(const db::RowSet &linhas, const CabecalhoAuxCarregamento &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Portrait);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    report::Band &topo = r.pageHeader();
    // The column titles move into each sector's group when the report is by sector.
    topo.height(c.porSetor ? 22.5 : 25.6)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 4, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 5, u":: Auxiliar para Carregamento ::"_s, report::reportFont(11, true))
        .text(0, 10, c.confPeso ? u":: Conf. Peso Produto x Pedido ::"_s : u":: Coletor de Dados ::"_s, negrito)
        .text(0, 14, u"Lote : %1   Itinerário : %2   Veículo : %3"_s.arg(c.lote).arg(c.itinerario, c.veiculo), fonte)
        .text(0, 18, u"Setor de Estoque : "_s + c.setores + u"   Ordem   : "_s +
                         (c.porSetor ? u"Setor de Estoque"_s : u"Alfabética"_s),
              fonte);
    // One pointer and one offset say where the titles go, so the loop below serves both layouts:
    // 22 mm down the page header, or 6 mm down the group header, under the sector name.
    report::Band *titulos = &topo;
    double yTitulos = 22;
    // Grouping relies on rows of one sector coming together. The window sets porSetor and the
    // procedure's order argument from the same rbSetor, so they must keep changing together.
    if (c.porSetor) {
        r.setGroup(u"SETOR_ESTOQUE"_s);
        r.groupHeader().height(10).field(0, 1, 120, u"SETOR_ESTOQUE"_s, QString(), report::Align::Left, negrito);
        titulos = &r.groupHeader();
        yTitulos = 6;
    }
    report::Band &detalhe = r.detail();
    detalhe.height(4.5).shade(0, 0, largura, 4.5, true);
    // Title and field take x, width and alignment from the same entry, so they stay lined up in
    // either layout.
    for (const Coluna &col : kColunas) {
        titulos->text(col.x, yTitulos, QString::fromUtf16(col.titulo), negrito, col.alinhamento, col.largura);
        detalhe.field(col.x, 0.3, col.largura, QLatin1String(col.campo), QString(), col.alinhamento, fonte);
    }
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        // Raw columns are copied under their own names first, which is how the group finds
        // SETOR_ESTOQUE and the detail finds COD_PROD, PRODUTO and UNID.
        for (qsizetype k = 0; k < linhas.columns.size(); ++k)
            row.insert(linhas.columns.at(k), linhas.rows[i].value(k));
        // The total prints even at zero, unlike the three below. Packages and factors are shown as
        // whole numbers, the remainder with two decimals: 2.5 in KG prints with two decimals and
        // then KG.
        row.insert(u"QTD_TXT"_s, formatFloat(linhas.value(i, u"QTD"_s).toDouble(), 3));
        row.insert(u"PE_TXT"_s, numeroUnidade(linhas.value(i, u"PE"_s).toDouble(), linhas.value(i, u"PE_UNID"_s).toString(), 0));
        row.insert(u"FATOR_TXT"_s, numeroUnidade(linhas.value(i, u"FATOR_QTD"_s).toDouble(),
                                                linhas.value(i, u"FATORUN"_s).toString(), 0));
        row.insert(u"RESTO_TXT"_s, numeroUnidade(linhas.value(i, u"RESTO_QTD"_s).toDouble(),
                                                linhas.value(i, u"UNID"_s).toString(), 2));
        run.addRow(row);
    }
    return run.finish();
}

QString TrptrelCodeBarAuxCarregamento::Caption()
{
    return u":: Auxiliar para Carregamento ::"_s;
}

TrptrelCodeBarAuxCarregamento::TrptrelCodeBarAuxCarregamento(QWidget *parent)
    : TfrmTempRel(parent), db_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TrptrelCodeBarAuxCarregamento"_s);
    setWindowTitle(Caption());
    // The report is chosen by batch, so the period fields inherited from the base window are
    // hidden. The casts give the list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    auto *layout = new QVBoxLayout(body());
    auto *lote = new QGroupBox(u"Lote"_s, body());
    auto *gl = new QGridLayout(lote);
    edtLote = new QLineEdit(lote);
    // Nine digits at most keep the number within an int, as 999999999 is below 2147483647. The
    // lower bound of zero makes an empty box acceptable too, so editingFinished still fires and
    // PesquisaLote can clear the itinerary and vehicle.
    edtLote->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtLote));
    edtLote->setMaximumWidth(90);
    gl->addWidget(new QLabel(u"Lote"_s, lote), 0, 0);
    gl->addWidget(edtLote, 0, 1);
    btnPesqLote = new QPushButton(u"..."_s, lote);
    btnPesqLote->setMaximumWidth(30);
    gl->addWidget(btnPesqLote, 0, 2);
    edtItinerario = new QLineEdit(lote);
    edtItinerario->setReadOnly(true);
    edtVeiculo = new QLineEdit(lote);
    edtVeiculo->setReadOnly(true);
    gl->addWidget(new QLabel(u"Itinerário"_s, lote), 1, 0);
    gl->addWidget(edtItinerario, 1, 1, 1, 3);
    gl->addWidget(new QLabel(u"Veículo"_s, lote), 2, 0);
    gl->addWidget(edtVeiculo, 2, 1, 1, 3);
    layout->addWidget(lote);
    auto *selecao = new QGroupBox(u"Seleção"_s, body());
    auto *sl = new QVBoxLayout(selecao);
    // Radio buttons exclude each other within one parent, so selection, type and order each need a
    // group box of their own to stay independent.
    rbGeral = new QRadioButton(u"Geral"_s, selecao);
    rbSeleciona = new QRadioButton(u"Seleciona"_s, selecao);
    rbGeral->setChecked(true);
    auto *sr = new QHBoxLayout;
    sr->addWidget(rbGeral);
    sr->addWidget(rbSeleciona);
    chkTodos = new QCheckBox(u"Seleciona Todos"_s, selecao);
    chkTodos->hide();
    sr->addWidget(chkTodos);
    sr->addStretch(1);
    sl->addLayout(sr);
    lstSetores = new QListWidget(selecao);
    lstSetores->setMinimumHeight(120);
    sl->addWidget(lstSetores);
    layout->addWidget(selecao, 1);
    auto *opcoes = new QHBoxLayout;
    auto *tipo = new QGroupBox(u"Tipo"_s, body());
    auto *tl = new QVBoxLayout(tipo);
    rbColetor = new QRadioButton(u"Coletor de Dados"_s, tipo);
    rbConfPeso = new QRadioButton(u"Conf. Peso Produtos x Pedidos"_s, tipo);
    rbColetor->setChecked(true);
    tl->addWidget(rbColetor);
    tl->addWidget(rbConfPeso);
    auto *ordem = new QGroupBox(u"Ordem"_s, body());
    auto *ol = new QVBoxLayout(ordem);
    rbAlfabetica = new QRadioButton(u"Alfabética"_s, ordem);
    rbSetor = new QRadioButton(u"Setor de Estoque"_s, ordem);
    rbAlfabetica->setChecked(true);
    ol->addWidget(rbAlfabetica);
    ol->addWidget(rbSetor);
    opcoes->addWidget(tipo);
    opcoes->addWidget(ordem);
    layout->addLayout(opcoes);
    connect(edtLote, &QLineEdit::editingFinished, this, [this] { PesquisaLote(); });
    // Watching rbSeleciona alone is enough: picking rbGeral unticks it, so the signal comes in
    // both directions.
    connect(rbSeleciona, &QRadioButton::toggled, this, [this] { SelecaoAlterada(); });
    // This goes one way only: ticking or unticking a single sector leaves chkTodos as it was.
    connect(chkTodos, &QCheckBox::toggled, this, [this](bool todos) {
        for (int i = 0; i < lstSetores->count(); ++i)
            lstSetores->item(i)->setCheckState(todos ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnPesqLote, &QPushButton::clicked, this, [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        // Zero means no batch was picked, and the box keeps its content. Setting the text from
        // code does not emit editingFinished, hence the direct call to PesquisaLote.
        if (pesquisa.CodLote() > 0) {
            edtLote->setText(QString::number(pesquisa.CodLote()));
            PesquisaLote();
        }
    });
}

void TrptrelCodeBarAuxCarregamento::PesquisaLote()
{
    // Clearing comes before the search, so neither an emptied box nor an unknown batch leaves the
    // previous batch's itinerary and vehicle to be printed.
    edtItinerario->clear();
    edtVeiculo->clear();
    // An empty box ends here without a message, so the user can leave it freely.
    if (edtLote->text().trimmed().isEmpty())
        return;
    const std::optional<LoteCarga> l =
        LeLoteCarga(db_, db::currentCompany(), edtLote->text().trimmed().toInt(), false, true);
    if (!l) {
        MensagemSistema(u"Lote não encontrado!"_s, u"I"_s);
        edtLote->clear();
        edtLote->setFocus();
        return;
    }
    edtItinerario->setText(l->itinerario);
    edtVeiculo->setText(l->veiculo);
}

// The list is rebuilt on each switch, so earlier ticks are lost. It is emptied before chkTodos is
// reset, so the signal from that reset finds no items to change.
void TrptrelCodeBarAuxCarregamento::SelecaoAlterada()
{
    lstSetores->clear();
    chkTodos->setChecked(false);
    chkTodos->setVisible(rbSeleciona->isChecked());
    if (!rbSeleciona->isChecked())
        return;
    QSqlQuery q = db_.exec(u"SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE WHERE COD_EMP = ? ORDER BY DESCRICAO"_s,
                           {db::currentCompany()});
    while (q.next()) {
        auto *it = new QListWidgetItem(q.value(1).toString(), lstSetores);
        // The code travels with the item; printing filters by it and uses the visible name only
        // for the header.
        it->setData(Qt::UserRole, q.value(0));
        it->setCheckState(Qt::Unchecked);
    }
}

// Returns true only once the preview has been shown. The base window's own step runs first and can
// stop the printing.
bool TrptrelCodeBarAuxCarregamento::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QStringList codigos, nomes;
    if (rbSeleciona->isChecked()) {
        for (int i = 0; i < lstSetores->count(); ++i)
            if (lstSetores->item(i)->checkState() == Qt::Checked) {
                codigos << lstSetores->item(i)->data(Qt::UserRole).toString();
                nomes << lstSetores->item(i)->text();
            }
        if (codigos.isEmpty()) {
            MensagemSistema(u"Selecione pelo menos um setor de estoque para continuar!"_s, u"I"_s);
            return false;
        }
    }
    const int lote = edtLote->text().trimmed().toInt();
    const int ordem = rbSetor->isChecked() ? 1 : 0;
    db::RowSet linhas;
    try {
        // Both procedures take the same arguments. Sector codes go as one text, so 3 and 7 become
        // "3, 7".
        linhas = rbConfPeso->isChecked()
                     ? PRC_ERP_CB_REL_AUXCARREG_CONFPESOPRODPED(db_, db::currentCompany(), lote, codigos.join(u", "_s), ordem)
                     : PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(db_, db::currentCompany(), lote, codigos.join(u", "_s), ordem);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return false;
    }
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        return false;
    }
    // The members are filled by position, so this list must follow the field order of
    // CabecalhoAuxCarregamento; swapping the two bools or two of the texts there would still
    // compile and print wrong data. The issue time comes from the server, not the workstation.
    const CabecalhoAuxCarregamento c{rbConfPeso->isChecked(), rbSetor->isChecked(), lote, edtItinerario->text(),
                                     edtVeiculo->text(), nomes.isEmpty() ? u"Todos"_s : nomes.join(u", "_s),
                                     db::DataHoraServidor(db_)};
    report::ShowPreview(RelatorioAuxCarregamento(linhas, c), Caption(), this);
    return true;
}

} // namespace tarvo::barcode
