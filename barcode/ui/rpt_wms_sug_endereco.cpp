/*
 * Builds and prints the list of picking addresses suggested for an order batch, grouped by product
 * or by stock sector. The window turns a typed or looked-up batch number into its itinerary and
 * vehicle, which stay in two read-only boxes until printing. Printing fetches the rows for the
 * batch, joins them with those box texts, the user's name and the server's time, and hands the
 * finished document to a replaceable output function. The layout function itself uses neither the
 * database nor the window, so it can run on a plain row set.
 */
#include "barcode/ui/rpt_wms_sug_endereco.h"

#include "barcode/expedicao/conferencia_carregamento.h"
#include "barcode/recebimento/unidades_wms.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

// Defines the bands first and feeds the rows afterwards. Nothing here sorts: rows enter the report
// in the order of linhas, so the caller decides the order of sectors, products and addresses. The
// field names in the bands must match the column names of linhas.
report::Document RelatorioSugEndereco(const db::RowSet &linhas, const CabecalhoSugEndereco &c)
{
    report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Portrait);
    pagina.margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const double largura = pagina.contentWidthMm();
    const report::Font fonte = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    // In the batch line the two-argument arg fills %2 and %3 in one pass, so an itinerary that
    // itself contains "%3" is not overwritten with the vehicle.
    r.pageHeader()
        .height(20)
        .text(0, 0, u":: ERP - Tarvo ::"_s, negrito)
        .text(largura - 60, 0, u"Emissão : "_s + c.emissao.toString(u"dd/MM/yyyy HH:mm"_s), fonte)
        .pageNumber(largura - 60, 4, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .text(0, 5, u":: Sugestão de Endereço - Carregamento ::"_s, report::reportFont(11, true))
        .text(0, 11, u"Lote : %1   Itinerário : %2   Veículo : %3"_s.arg(c.lote).arg(c.itinerario, c.veiculo), fonte)
        .text(0, 15, u"Usuário : "_s + c.usuario, fonte)
        .line(0, 19.5, largura, 19.5);
    // By sector there are two levels, sector outside and product inside, and each sector starts a
    // page; otherwise product is the sole level. Either way a product's lines are asked to stay
    // together.
    if (c.porSetor) {
        report::Grouping &setor = r.setGroup(u"SETOR"_s);
        setor.newPagePerGroup = true;
        r.groupHeader().height(6).field(0, 1, 120, u"SETOR"_s, QString(), report::Align::Left, report::reportFont(10, true));
        r.addGroup(u"COD_PROD"_s).grouping.keepTogether = true;
    } else {
        r.setGroup(u"COD_PROD"_s).keepTogether = true;
    }
    // The product band is the innermost level: index 1 by sector, 0 by product. Taking it from
    // groupLevels() lets one definition serve both, but it has to come after the groups are set.
    report::Band &produto = r.group(r.groupLevels() - 1).header;
    produto.height(10)
        .field(0, 1, 15, u"COD_PROD"_s, QString(), report::Align::Left, negrito)
        .field(16, 1, 90, u"DESCRICAO"_s, QString(), report::Align::Left, negrito)
        .field(108, 1, 25, u"QTD"_s, u"#,##0.000"_s, report::Align::Right, negrito)
        .field(135, 1, 10, u"UNID"_s, QString(), report::Align::Left, negrito)
        .field(147, 1, 25, u"QTD_FORMATADA"_s, QString(), report::Align::Left, negrito)
        .text(4, 6, u"Endereço"_s, negrito)
        .text(60, 6, u"Qtd.Total"_s, negrito, report::Align::Right, 25)
        .text(95, 6, u"Lote"_s, negrito)
        .text(125, 6, u"Validade"_s, negrito);
    // The left positions 4, 60, 95 and 125 repeat those of the titles in the product band; move
    // both together or the columns no longer stand under their titles.
    r.detail()
        .height(4.5)
        .field(4, 0.3, 55, u"ENDERECO"_s, QString(), report::Align::Left, fonte)
        .field(60, 0.3, 25, u"QTD_TOT"_s, u"#,##0.000"_s, report::Align::Right, fonte)
        .field(95, 0.3, 28, u"COD_LOTE"_s, QString(), report::Align::Left, fonte)
        .field(125, 0.3, 25, u"DT_VALIDADE_UA"_s, u"dd/MM/yyyy"_s, report::Align::Left, fonte);
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row;
        // Values are paired with column names by position, which is what lets the bands ask for
        // them by name.
        for (qsizetype k = 0; k < linhas.columns.size(); ++k)
            row.insert(linhas.columns.at(k), linhas.rows[i].value(k));
        run.addRow(row);
    }
    return run.finish();
}

QString TrptrelWMSSugEndereco::Caption()
{
    return u":: Sugestão de Endereçamento ::"_s;
}

TrptrelWMSSugEndereco::TrptrelWMSSugEndereco(QWidget *parent)
    : TrptrelWMSSugEndereco(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Keeps a reference to db, not a copy, so the connection must outlive the window.
TrptrelWMSSugEndereco::TrptrelWMSSugEndereco(db::Database &db, QWidget *parent) : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"TrptrelWMSSugEndereco"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    // The choice here is a batch, not a period, so the inherited date controls are hidden. The
    // casts give the braced list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim),
                       static_cast<QWidget *>(ckbSYSPerObrigatorio)})
        w->hide();
    auto *layout = new QVBoxLayout(body());
    auto *lote = new QGroupBox(u"Lote Digitação"_s, body());
    auto *gl = new QGridLayout(lote);
    edtLote = new QLineEdit(lote);
    // Nine digits at most keep the number at 999999999 or less, below the int limit of 2147483647,
    // so the toInt calls on this box cannot overflow. An empty box also passes the validator.
    edtLote->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtLote));
    edtLote->setMaximumWidth(90);
    gl->addWidget(new QLabel(u"Código"_s, lote), 0, 0);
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
    auto *agrupamento = new QGroupBox(u"Agrupamento"_s, body());
    auto *al = new QHBoxLayout(agrupamento);
    rbProduto = new QRadioButton(u"Produto"_s, agrupamento);
    rbSetor = new QRadioButton(u"Setor de Estoque"_s, agrupamento);
    rbProduto->setChecked(true);
    al->addWidget(rbProduto);
    al->addWidget(rbSetor);
    al->addStretch();
    layout->addWidget(agrupamento);
    layout->addStretch();
    // Set as a default that a caller can replace after construction, for instance to receive the
    // document without opening a preview.
    mostraRelatorio = [this](const report::Document &d) { report::ShowPreview(d, Caption(), this); };
    connect(edtLote, &QLineEdit::editingFinished, this, [this] { PesquisaLote(); });
    connect(btnPesqLote, &QPushButton::clicked, this, [this] {
        sales::TfrmPesqCadLotPed pesquisa(db_, this);
        pesquisa.exec();
        // Leaving the lookup without a batch number above 0 keeps the current batch and its texts.
        if (pesquisa.CodLote() > 0) {
            edtLote->setText(QString::number(pesquisa.CodLote()));
            // setText does not emit editingFinished, so the search has to be called here.
            PesquisaLote();
        }
    });
}

void TrptrelWMSSugEndereco::PesquisaLote()
{
    // Cleared before the lookup, so that a failure or an unknown number does not leave the
    // previous batch's itinerary and vehicle to be printed.
    edtItinerario->clear();
    edtVeiculo->clear();
    const int codigo = edtLote->text().trimmed().isEmpty() ? 0 : edtLote->text().trimmed().toInt();
    std::optional<LoteCarga> l;
    try {
        // An exception means the lookup failed and the typed number stays for another try; an
        // empty result means there is no such batch and the number is cleared too.
        l = LeLoteCarga(db_, db::currentCompany(), codigo, false, true);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar lote - Msg. Org: "_s + errorMessage(e), u"E"_s);
        return;
    }
    if (!l) {
        MensagemSistema(u"Lote não encontrado."_s, u"I"_s);
        edtLote->clear();
        return;
    }
    edtItinerario->setText(l->itinerario);
    edtVeiculo->setText(l->veiculo);
}

bool TrptrelWMSSugEndereco::actImprimirExecute()
{
    // The base form's own checks come first and can stop the printing.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    if (edtLote->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Lote."_s, u"I"_s);
        btnPesqLote->setFocus();
        return false;
    }
    const int lote = edtLote->text().trimmed().toInt();
    db::RowSet linhas;
    try {
        linhas = PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE(db_, db::currentCompany(), lote);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar sugestão de endereços para carregamento. Msg Orig. : "_s + errorMessage(e),
                        u"E"_s);
        return false;
    }
    if (linhas.isEmpty()) {
        MensagemSistema(u"Sem sugestão de endereço para o lote."_s, u"I"_s);
        return false;
    }
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // The braces fill CabecalhoSugEndereco by position. Three neighbouring fields are strings, so
    // reordering them in the struct would still compile and print them under the wrong titles.
    mostraRelatorio(RelatorioSugEndereco(linhas, {lote, edtItinerario->text(), edtVeiculo->text(), u.name,
                                                  rbSetor->isChecked(), db::DataHoraServidor(db_)}));
    return true;
}

} // namespace tarvo::barcode
