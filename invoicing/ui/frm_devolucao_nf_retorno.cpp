// The return page of the return wizard: the header of the return invoice (treatment, exit,
// transport, volumes, body remark, financial choice), the items' quantities and ticks, and the
// Next that checks, asks and writes the return.

#include "invoicing/ui/frm_devolucao_nf.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nota_por_numero.h"
#include "invoicing/return_page.h"
#include "invoicing/ui/frm_cons_transp.h"
#include "invoicing/ui/nota_digitada_dialogos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace tarvo::invoicing {

namespace {

// Money on this page is shown with two decimals and grouped thousands; zero is written out, not
// left blank.
QString valorPagina(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// The read-only fields are those filled from tables: the CFOP and its description from the fiscal
// treatment, and the plate, state and CNPJ from the carrier.
QLineEdit *edicaoCabecalho(const char *nome, QWidget *pai, bool soLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(soLeitura);
    return e;
}

// The quantity cells take digits and the comma only.
class DelegateQuantidade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Allows up to three decimals: "12" and "12,345" pass, while "12,3456", "1.5" and "-1" cannot
    // be typed. Each part of the pattern is optional, so an empty cell passes too and reaches
    // itemAlterado as empty text. The validator belongs to the editor and goes with it.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *e = new QLineEdit(pai);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]*(,[0-9]{0,3})?"_s), e));
        return e;
    }
};

// The order matters: the position in this list becomes the freight code stored with the combo
// item, "0" for the first and "4" for the last. A new entry in the middle would shift the codes
// after it, and the loop that reads the list counts five.
const char *const kModalidades[] = {"Contratação Remetente (CIF)", "Contratação Destinatário (FOB)",
                                    "Contratação Terceiros", "Transporte Próprio (Remetente)",
                                    "Transporte Próprio (Destinatário)"};

} // namespace

// Creates the header's fields, lays them out on an eight-column grid and connects them last, so
// that filling the freight list does not run any handler.
QWidget *TfrmDevolucaoNF::criaCabecalhoDevolucao(QWidget *pai)
{
    auto *g = new QGroupBox(u"Nota Fiscal de Devolução"_s, pai);
    g->setObjectName(u"grpCabecalhoDevolucao"_s);
    auto *l = new QGridLayout(g);
    wwDBLookupTRAT_FISC = new QComboBox(g);
    wwDBLookupTRAT_FISC->setObjectName(u"wwDBLookupTRAT_FISC"_s);
    edtCFO = edicaoCabecalho("edtCFO", g, true);
    edtDescCFOP = edicaoCabecalho("edtDescCFOP", g, true);
    wwdtpHoraSaida = edicaoCabecalho("wwdtpHoraSaida", g);
    // The mask fixes the shape as two digits, a colon and two digits. The colon is part of the
    // text even when nothing was typed, which is why leCabecalhoDevolucao strips it before testing
    // for an empty time.
    wwdtpHoraSaida->setInputMask(u"99:99;_"_s);
    chkSemFrete = new QCheckBox(u"Sem Frete"_s, g);
    chkSemFrete->setObjectName(u"chkSemFrete"_s);
    dblckCOD_TRANSP = new QComboBox(g);
    dblckCOD_TRANSP->setObjectName(u"dblckCOD_TRANSP"_s);
    cxbtnPesqTransportadora = new QPushButton(u"..."_s, g);
    cxbtnPesqTransportadora->setObjectName(u"cxbtnPesqTransportadora"_s);
    edtPLACA = edicaoCabecalho("edtPLACA", g, true);
    edtUF = edicaoCabecalho("edtUF", g, true);
    edtCNPJTransp = edicaoCabecalho("edtCNPJTransp", g, true);
    wwcbbModalidadeFrete = new QComboBox(g);
    wwcbbModalidadeFrete->setObjectName(u"wwcbbModalidadeFrete"_s);
    // The blank first entry means no choice, and chkSemFreteClick returns to it by index 0. Its
    // data is an empty string, which keeps it apart from "0", the code of the first real entry.
    wwcbbModalidadeFrete->addItem(QString(), QString());
    for (int i = 0; i < 5; ++i)
        wwcbbModalidadeFrete->addItem(QString::fromUtf8(kModalidades[i]), QString::number(i));
    edtQtdVol = edicaoCabecalho("edtQtdVol", g);
    edtEsp = edicaoCabecalho("edtEsp", g);
    edtMarca = edicaoCabecalho("edtMarca", g);
    edtNum = edicaoCabecalho("edtNum", g);
    cxbtnCorpoNF = new QPushButton(u"Obs. Corpo NF"_s, g);
    cxbtnCorpoNF->setObjectName(u"cxbtnCorpoNF"_s);
    chkGeraFinanceiro = new QCheckBox(u"Gera Financeiro"_s, g);
    chkGeraFinanceiro->setObjectName(u"chkGeraFinanceiro"_s);

    const auto rotulo = [g](const QString &t) { return new QLabel(t, g); };
    wwdtpHoraSaida->setMinimumWidth(wwdtpHoraSaida->fontMetrics().horizontalAdvance(u"00:00"_s) +
                                    24);
    l->addWidget(rotulo(u"Trat. Fiscal"_s), 0, 0);
    l->addWidget(wwDBLookupTRAT_FISC, 0, 1, 1, 3);
    l->addWidget(rotulo(u"C.F.O."_s), 0, 4);
    l->addWidget(edtCFO, 0, 5);
    l->addWidget(edtDescCFOP, 0, 6, 1, 2);
    l->addWidget(rotulo(u"Hora Saída"_s), 1, 0);
    l->addWidget(wwdtpHoraSaida, 1, 1);
    l->addWidget(chkGeraFinanceiro, 1, 2);
    l->addWidget(cxbtnCorpoNF, 1, 3);
    l->addWidget(chkSemFrete, 1, 4, 1, 2);
    l->addWidget(rotulo(u"Transp."_s), 2, 0);
    l->addWidget(dblckCOD_TRANSP, 2, 1, 1, 2);
    l->addWidget(cxbtnPesqTransportadora, 2, 3);
    l->addWidget(rotulo(u"Placa"_s), 2, 4);
    l->addWidget(edtPLACA, 2, 5);
    l->addWidget(rotulo(u"UF"_s), 2, 6);
    l->addWidget(edtUF, 2, 7);
    l->addWidget(rotulo(u"CNPJ"_s), 3, 0);
    l->addWidget(edtCNPJTransp, 3, 1);
    l->addWidget(rotulo(u"Frete p/conta"_s), 3, 2);
    l->addWidget(wwcbbModalidadeFrete, 3, 3, 1, 3);
    l->addWidget(rotulo(u"Quant."_s), 4, 0);
    l->addWidget(edtQtdVol, 4, 1);
    l->addWidget(rotulo(u"Esp."_s), 4, 2);
    l->addWidget(edtEsp, 4, 3);
    l->addWidget(rotulo(u"Marca"_s), 4, 4);
    l->addWidget(edtMarca, 4, 5);
    l->addWidget(rotulo(u"Número"_s), 4, 6);
    l->addWidget(edtNum, 4, 7);

    // The supplier return's choice of where its money goes.
    pnlTipoFinanceiro = new QGroupBox(u"Tipo Integração NF x Financeiro"_s, g);
    pnlTipoFinanceiro->setObjectName(u"pnlTipoFinanceiro"_s);
    auto *pl = new QGridLayout(pnlTipoFinanceiro);
    // The button ids are the values saved in the header: 0 for receivable, 1 for payable with a
    // negative value. While neither is chosen, checkedId gives -1, and that is what the header
    // receives.
    rdgTipoIntFinan = new QButtonGroup(pnlTipoFinanceiro);
    const QString tipos[] = {u"Contas a Receber"_s, u"Contas a Pagar (valor negativo)"_s};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(tipos[i], pnlTipoFinanceiro);
        rdgTipoIntFinan->addButton(b, i);
        pl->addWidget(b, 0, i);
    }
    lblDescFinanceiro = new QLabel(pnlTipoFinanceiro);
    lblDescFinanceiro->setObjectName(u"lblDescFinanceiro"_s);
    cxbtnConfPedVenda = new QPushButton(u"Confirma"_s, pnlTipoFinanceiro);
    cxbtnConfPedVenda->setObjectName(u"cxbtnConfPedVenda"_s);
    cxbtnConfPedVenda->setToolTip(u"Confirmar vínculo com o pedido de venda"_s);
    pl->addWidget(lblDescFinanceiro, 0, 2);
    pl->addWidget(cxbtnConfPedVenda, 0, 3);
    pl->setColumnStretch(2, 1);
    // Starts hidden. It is brought up by chkGeraFinanceiroClick on a supplier return, or by Next
    // when the check asks for it.
    pnlTipoFinanceiro->hide();
    l->addWidget(pnlTipoFinanceiro, 5, 0, 1, 8);

    // The combos report changes made by code as well as by the clerk, so choosing a carrier from
    // the search window also fills its details. The check boxes and radio buttons are connected to
    // clicks, and setting those from code does not run their handlers.
    connect(wwDBLookupTRAT_FISC, &QComboBox::currentIndexChanged, this,
            [this] { wwDBLookupTRAT_FISCChange(); });
    connect(chkGeraFinanceiro, &QCheckBox::clicked, this, [this] { chkGeraFinanceiroClick(); });
    connect(rdgTipoIntFinan, &QButtonGroup::idClicked, this, [this] { rdgTipoIntFinanClick(); });
    connect(cxbtnConfPedVenda, &QPushButton::clicked, this, [this] { cxbtnConfPedVendaClick(); });
    connect(chkSemFrete, &QCheckBox::clicked, this, [this] { chkSemFreteClick(); });
    connect(dblckCOD_TRANSP, &QComboBox::currentIndexChanged, this,
            [this] { dblckCOD_TRANSPExit(); });
    connect(cxbtnPesqTransportadora, &QPushButton::clicked, this,
            [this] { cxbtnPesqTransportadoraClick(); });
    connect(cxbtnCorpoNF, &QPushButton::clicked, this, [this] { cxbtnCorpoNFClick(); });
    return g;
}

// Fills the treatment and carrier lists once per window; mostraItens calls it on each redraw. A
// blank row goes in before the query, so the count is above zero after the first call even if the
// tables returned nothing.
void TfrmDevolucaoNF::carregaListasDevolucao()
{
    if (wwDBLookupTRAT_FISC->count() > 0)
        return;
    // The first item added to an empty combo becomes the current one and would fire the change
    // handlers, so both combos are silenced while they fill.
    const QSignalBlocker b1(wwDBLookupTRAT_FISC), b2(dblckCOD_TRANSP);
    wwDBLookupTRAT_FISC->addItem(QString());
    // A treatment with a null ATIVO counts as active. The CFOP travels as the item's data and is
    // read from there when the treatment is chosen.
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO, COD_FISCAL FROM NF_TRAT_FISC WHERE COD_EMP = ?"
                           " AND COALESCE(ATIVO, 'S') = 'S' ORDER BY DESCRICAO"_s,
                           {company_});
    while (q.next())
        wwDBLookupTRAT_FISC->addItem(q.value(0).toString().trimmed(),
                                     q.value(1).toString().trimmed());
    // The blank carrier has code -1, so any test for a code above zero treats it as no carrier.
    dblckCOD_TRANSP->addItem(QString(), -1);
    QSqlQuery t = db_.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL FROM NF_TRANSP WHERE COD_EMP = ?"
                           " ORDER BY RAZAO_SOCIAL"_s,
                           {company_});
    while (t.next())
        dblckCOD_TRANSP->addItem(t.value(1).toString().trimmed(), t.value(0).toInt());
}

// The chosen treatment carries its CFOP. The row for that CFOP in TCFO gives the description and,
// with CONTAS equal to "S", ticks the financial option. The blank row has no CFOP and stops here.
void TfrmDevolucaoNF::wwDBLookupTRAT_FISCChange()
{
    const QString cfop = wwDBLookupTRAT_FISC->currentData().toString();
    if (wwDBLookupTRAT_FISC->currentText().trimmed().isEmpty() || cfop.isEmpty())
        return;
    edtCFO->setText(cfop);
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO, CONTAS FROM TCFO WHERE COD_EMP = ?"
                           " AND COD_FISCAL = ?"_s,
                           {company_, cfop});
    const bool achou = q.next();
    edtDescCFOP->setText(achou ? q.value(0).toString().trimmed() : QString());
    if (achou && q.value(1).toString().trimmed() == u"S"_s) {
        // Ticked by the treatment: the financial panel is not offered for it.
        tratamentoMudando_ = true;
        // Setting the box from code does not count as a click, so the handler is called by hand.
        // With tratamentoMudando_ on it returns at once, leaving both the panel and
        // PainelFinanceiroExibido as they were. The flag has to be off again before the clerk's
        // own clicks.
        chkGeraFinanceiro->setChecked(true);
        chkGeraFinanceiroClick();
        tratamentoMudando_ = false;
    }
}

// Only supplier entries choose where the money goes, so for other types the tick alone is enough.
// PainelFinanceiroExibido records that the panel was offered, and Next passes it to the check.
void TfrmDevolucaoNF::chkGeraFinanceiroClick()
{
    if (draft_.tipo != TipoNotaDevolucao::Entrada || tratamentoMudando_)
        return;
    pnlTipoFinanceiro->setVisible(chkGeraFinanceiro->isChecked());
    PainelFinanceiroExibido = true;
}

void TfrmDevolucaoNF::rdgTipoIntFinanClick()
{
    lblDescFinanceiro->setText(rdgTipoIntFinan->checkedId() == 0
                                   ? u"Gera um título de crédito no Contas a Receber."_s
                                   : u"Gera um título de crédito no Contas a Pagar, ou seja, "_s +
                                         u'\r' + u"será gerado um título de valor NEGATIVO."_s);
}

// Hiding the panel is what confirms the choice: Next tells the check whether it is still showing.
void TfrmDevolucaoNF::cxbtnConfPedVendaClick()
{
    pnlTipoFinanceiro->hide();
}

// A return without freight has no carrier, so the transport fields are disabled and emptied
// together. Unticking only enables them again; the clerk then chooses the carrier anew.
void TfrmDevolucaoNF::chkSemFreteClick()
{
    const bool sem = chkSemFrete->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{dblckCOD_TRANSP, cxbtnPesqTransportadora, edtPLACA, edtUF,
                                          edtCNPJTransp, wwcbbModalidadeFrete})
        w->setEnabled(!sem);
    if (!sem)
        return;
    // Keeps the reset to the blank carrier from running dblckCOD_TRANSPExit while the fields are
    // being cleared.
    const QSignalBlocker b(dblckCOD_TRANSP);
    dblckCOD_TRANSP->setCurrentIndex(0);
    for (QLineEdit *e : {edtPLACA, edtUF, edtCNPJTransp})
        e->clear();
    wwcbbModalidadeFrete->setCurrentIndex(0);
}

// Runs on every change of the carrier, whether by the clerk or from the search window. The blank
// row (-1) and an empty selection (0) both stop before the query.
void TfrmDevolucaoNF::dblckCOD_TRANSPExit()
{
    const int codigo = dblckCOD_TRANSP->currentData().toInt();
    if (codigo <= 0)
        return;
    QSqlQuery q = db_.exec(u"SELECT PLACA, UF, CNPJ FROM NF_TRANSP WHERE COD_EMP = ?"
                           " AND COD_TRANSP = ?"_s,
                           {company_, codigo});
    if (!q.next())
        return;
    edtPLACA->setText(q.value(0).toString().trimmed());
    edtUF->setText(q.value(1).toString().trimmed());
    edtCNPJTransp->setText(q.value(2).toString().trimmed());
}

// The search window stays open beside the wizard, and this method returns without waiting for it.
// The carrier is taken over both when the window's current one changes and when one is chosen.
void TfrmDevolucaoNF::cxbtnPesqTransportadoraClick()
{
    auto *consulta = new TfrmConsTransp(db_, company_, this);
    // The wizard is its parent, so it cannot outlive the wizard; the flag makes it a window of its
    // own instead of a widget drawn inside the page.
    consulta->setWindowFlag(Qt::Window);
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    const auto escolhe = [this](int codigo) {
        // The code is searched for in the list already loaded. One that is not there gives -1, and
        // the current carrier stays selected.
        const int i = dblckCOD_TRANSP->findData(codigo);
        if (i >= 0)
            dblckCOD_TRANSP->setCurrentIndex(i);
    };
    connect(consulta, &TfrmConsTransp::transportadoraAtual, this, escolhe);
    connect(consulta, &TfrmConsTransp::transportadoraEscolhida, this, escolhe);
    consulta->move(30, 30);
    consulta->show();
}

void TfrmDevolucaoNF::cxbtnCorpoNFClick()
{
    // The remark is the return's own: the reference invoice's row is never written back.
    auto *janela = new TfrmNFObsCorpoNF(corpoNf_, this);
    // The window is shown without waiting. The remark is picked up from corpoNf_ later, when Next
    // calls leCabecalhoDevolucao.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
}

// Writes the draft's totals to the fields and changes nothing in the draft, so it can be called
// after any step that may have altered them.
void TfrmDevolucaoNF::mostraTotais()
{
    const DevolucaoRascunho &d = draft_;
    const TotaisDevolucao &t = d.totais;
    // Pairs each field with its total, so that the amounts sharing one format go through a single
    // loop. The discount and the weights are set apart because they use other formats.
    const struct {
        QLineEdit *e;
        double v;
    } valores[] = {{edtBaseICMS, t.baseIcms}, {edtVrICMS, t.vrIcms},       {edtBaseST, t.baseSt},
                   {edtVrST, t.vrSt},         {edtVrProdutos, t.produtos}, {edtVrFrete, t.frete},
                   {edtVrSeguro, t.seguro},   {edtDespAcess, t.despAcess}, {edtVrIPI, t.ipi},
                   {edtVrCOFINS, t.cofins},   {edtVrPIS, t.pis},           {edtVrII, t.ii},
                   {edtVrNF, t.vrNf}};
    for (const auto &v : valores)
        v.e->setText(valorPagina(v.v));
    // Supplier entries show the discount in cents; invoices issued and coupons in thousandths.
    edtVrDesconto->setText(d.tipo == TipoNotaDevolucao::Entrada
                               ? formatFloat(u"#,##0.00"_s, t.desconto)
                               : formatFloat(u"#,###0.000"_s, t.desconto));
    edtPesoBruto->setText(formatFloat(u"#,###0.000"_s, t.pesoBruto));
    edtPesoLiq->setText(formatFloat(u"#,###0.000"_s, t.pesoLiq));
    // The treatment's remark must come last: leCabecalhoDevolucao recognises it as the ending of
    // this text and cuts it off there.
    edtOBS->setText(d.obs + d.obsFiscal);
}

// Rebuilds the item grid with one row per draft item, in the same order. itemAlterado uses the row
// number as the index into draft_.itens, so sorting or skipping rows here would send edits to the
// wrong item.
void TfrmDevolucaoNF::mostraItens()
{
    const DevolucaoRascunho &d = draft_;
    // While this is on, itemAlterado ignores the model's change signals. Filling the grid would
    // otherwise be taken for the clerk's edits.
    preenchendo_ = true;
    carregaListasDevolucao();
    // An issued invoice brings its own body remark, read by the keys of the first ticked document
    // even when several are ticked. The other types, or no ticked document, start with an empty
    // one.
    if (d.tipo == TipoNotaDevolucao::Emitida && !d.selecionados().isEmpty())
        corpoNf_.set(
            u"OBS_CORPONF"_s,
            db_.scalar(u"SELECT OBS_CORPONF FROM NF_LANC WHERE "_s + CondicaoNotaPorChave(db_),
                       {company_, d.documentos[d.selecionados().first()].campo(u"COD_DIV"_s),
                        d.documentos[d.selecionados().first()].campo(u"COD_LANC"_s)}));
    else
        corpoNf_.set(u"OBS_CORPONF"_s, QString());
    modeloItens_->clear();
    modeloItens_->setHorizontalHeaderLabels({u"#"_s, u"Produto"_s, u"Descrição"_s,
                                             u"Qtd. Devolução"_s, u"Qtd. Original"_s,
                                             u"Vr. Total"_s, u"CST ICMS"_s, u"CFOP"_s});
    for (const ItemDevolucao &it : d.itens) {
        // The tick shows whether the item takes part in the return. In a total return it is
        // disabled, and the quantity below is locked as well.
        auto *marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setCheckState(it.parcial ? Qt::Checked : Qt::Unchecked);
        marca->setEnabled(d.parcial);
        marca->setEditable(false);
        auto *qtd = new QStandardItem(formatFloat(u"#,###0.000"_s, it.numero(u"QTD"_s)));
        qtd->setEditable(d.parcial);
        qtd->setBackground(QColor(0xC0, 0xDC, 0xC0)); // the quantity the clerk may change
        QList<QStandardItem *> linha{
            marca,
            new QStandardItem(it.valor(u"COD_PROD"_s).toString()),
            new QStandardItem(it.valor(u"PRODUTO"_s).toString()),
            qtd,
            new QStandardItem(formatFloat(u"#,###0.000"_s, it.numero(u"QTD_ORG"_s))),
            new QStandardItem(valorPagina(it.numero(u"VR_TOTAL"_s))),
            new QStandardItem(it.valor(u"SIT_TRIB"_s).toString()),
            new QStandardItem(it.valor(d.campoCfopItem()).toString())};
        // Model items are editable by default, so each column has to be locked explicitly. Column
        // 3 is passed over because its state already follows the partial flag.
        for (int c = 1; c < linha.size(); ++c)
            if (c != 3)
                linha[c]->setEditable(false);
        // A CSOSN on a normal-regime return is corrected by hand.
        linha[6]->setEditable(d.possuiCSOSN);
        if (d.possuiCSOSN)
            linha[6]->setBackground(Qt::red);
        for (int c = 3; c <= 5; ++c)
            linha[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modeloItens_->appendRow(linha);
    }
    // Clearing the model does not remove the view's delegate, so one is enough. Without the test,
    // each redraw would create another that lives as long as the grid.
    if (!wwdbgrdItens->itemDelegateForColumn(3))
        wwdbgrdItens->setItemDelegateForColumn(3, new DelegateQuantidade(wwdbgrdItens));
    wwdbgrdItens->resizeColumnsToContents();
    preenchendo_ = false;
}

// Takes an edit from the grid into the draft. A tick or a quantity goes on to the totals and the
// redraw; a change in another column, apart from the CST, is ignored.
void TfrmDevolucaoNF::itemAlterado(QStandardItem *item)
{
    // Changes made by the program itself are dropped here, as are rows with no item behind them in
    // the draft.
    if (preenchendo_ || item->row() >= draft_.itens.size())
        return;
    const int row = item->row();
    // The corrected CST goes straight into the item's current values. It does not pass through the
    // totals, so there is nothing to redraw.
    if (item->column() == 6) {
        draft_.itens[row].atual[u"SIT_TRIB"_s] = item->text().trimmed();
        return;
    }
    if (item->column() == 0)
        draft_.itens[row].parcial = item->checkState() == Qt::Checked;
    else if (item->column() == 3) {
        // The typed text becomes a number, and AlteraQuantidadeDevolucao decides whether it is
        // accepted. A notice does not end the method: the cells still have to be rewritten from
        // the draft.
        const std::optional<AvisoDevolucao> aviso =
            AlteraQuantidadeDevolucao(db_, company_, draft_, row, TextoParaValor(item->text()));
        if (aviso)
            MensagemSistema(aviso->mensagem, aviso->tipo);
    } else
        return;
    // Only a partial return is totalled again from its items; a total return keeps the totals it
    // already has.
    if (draft_.parcial)
        TotalizaDevolucao(db_, company_, draft_);
    mostraTotais();
    // The rows show the rescaled values; a refused quantity its last one.
    preenchendo_ = true;
    // Each setText signals another change, and the flag set above makes those nested calls return
    // at once. Without it, a redraw would set off further edits and redraws.
    for (int r = 0; r < draft_.itens.size(); ++r) {
        modeloItens_->item(r, 3)->setText(
            formatFloat(u"#,###0.000"_s, draft_.itens[r].numero(u"QTD"_s)));
        modeloItens_->item(r, 5)->setText(valorPagina(draft_.itens[r].numero(u"VR_TOTAL"_s)));
    }
    preenchendo_ = false;
}

// Reads the whole header into the draft. It has to run before the checks and the writing, which
// receive the draft and not the page's fields.
void TfrmDevolucaoNF::leCabecalhoDevolucao()
{
    CabecalhoDevolucao &h = draft_.cabecalho;
    h.tratamento = wwDBLookupTRAT_FISC->currentText().trimmed();
    h.cfop = edtCFO->text().trimmed();
    QString hora = wwdtpHoraSaida->text();
    // The colon is removed from a copy, just to see whether digits were typed. An untouched field
    // gives ":", which becomes empty and is stored as no time; "14:30" gives "1430", so the
    // field's full text is stored.
    h.horaSaida = hora.remove(u':').trimmed().isEmpty() ? QString() : wwdtpHoraSaida->text();
    h.semFrete = chkSemFrete->isChecked();
    h.codTransp = dblckCOD_TRANSP->currentData().toInt();
    h.modalidadeFrete = wwcbbModalidadeFrete->currentData().toString();
    h.qtdVol = edtQtdVol->text();
    h.especie = edtEsp->text();
    h.marca = edtMarca->text();
    h.numeracao = edtNum->text();
    h.obsCorpoNf = corpoNf_.value(u"OBS_CORPONF"_s).toString();
    h.geraFinanceiro = chkGeraFinanceiro->isChecked();
    h.tipoIntegracaoFinanceiro = rdgTipoIntFinan->checkedId();
    // As on the search page, the minimum date means the field was not filled in and is stored as a
    // null date.
    draft_.dataSaida =
        wwdtpDataSaida->date() == wwdtpDataSaida->minimumDate() ? QDate() : wwdtpDataSaida->date();
    // The clerk's remark without the treatment's, which each Next writes anew.
    QString obs = edtOBS->text();
    // The field shows both remarks joined, so the ending has to go before the text is stored. With
    // "Avaria. ICMS isento" in the field and " ICMS isento" as the treatment's remark, the last 12
    // characters are cut and "Avaria." remains. Otherwise the next redraw would add the
    // treatment's remark a second time.
    if (!draft_.obsFiscal.isEmpty() && obs.endsWith(draft_.obsFiscal))
        obs.chop(draft_.obsFiscal.size());
    draft_.obs = obs;
}

// Runs in a fixed order: read the header, check it, ask the clerk, check the CSOSN codes, then
// write. Any false keeps the page open, and nothing is written by EfetivaDevolucao until the
// earlier steps have passed.
bool TfrmDevolucaoNF::jvWizDevolucaoNextButtonClick()
{
    leCabecalhoDevolucao();
    // The check gets the database server's date, so a workstation with a wrong clock does not
    // affect it.
    const ConferenciaDevolucao c =
        ConfereDevolucao(db_, company_, draft_, PainelFinanceiroExibido,
                         pnlTipoFinanceiro->isVisible(), db_.serverDateTime().date());
    // Refreshed before the answer is examined, so the page shows what the check left in the draft
    // even when Next is then refused.
    mostraTotais();
    if (c.mostraPainel) {
        // The panel sits on the header's tab: brought forward, or "Próximo" on the items
        // would seem to do nothing.
        if (auto *abas = findChild<QTabWidget *>(u"pgcDevolucao"_s))
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(pnlTipoFinanceiro))
                    abas->setCurrentIndex(i);
        // No message goes with this refusal; the panel itself is the request. The clerk makes the
        // choice, confirms it and presses Next again.
        pnlTipoFinanceiro->show();
        pnlTipoFinanceiro->raise();
        return false;
    }
    if (c.aviso) {
        MensagemSistema(c.aviso->mensagem, c.aviso->tipo);
        // When the notice concerns the exit time, the cursor goes to that field once the message
        // has been closed.
        if (c.focoHora)
            wwdtpHoraSaida->setFocus();
        return false;
    }
    if (!ConfirmacaoSistema(u"Confirma os dados da Devolução?"_s, u"Y"_s))
        return false;
    // The grid is rebuilt because mostraItens decides from possuiCSOSN whether the CST column is
    // red and open for correction. The clerk corrects the codes there and presses Next again.
    if (const std::optional<AvisoDevolucao> a = ConfereCSOSNDevolucao(draft_)) {
        MensagemSistema(a->mensagem, a->tipo);
        mostraItens();
        return false;
    }
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    // The result is kept in a member because its number and series are used below. Its messages
    // are shown on success as well as on failure, and ok alone decides whether the wizard moves
    // on.
    efetivada_ = EfetivaDevolucao(db_, company_, u.userCode, draft_);
    // Shown after the rollback: no row stays locked while the clerk reads.
    for (const AvisoDevolucao &m : efetivada_.mensagens)
        MensagemSistema(m.mensagem, m.tipo);
    if (!efetivada_.ok)
        return false;
    // Cleared only once the return has been written, so that another return made in this window
    // starts with the panel not yet offered. After a failure it keeps its value for the next
    // attempt.
    PainelFinanceiroExibido = false;
    // This label belongs to the effectuation page, so the clerk sees the number and series there
    // while the NF-e steps run.
    lblNotaGerada->setText(
        u"Nota Fiscal %1 série %2 gerada."_s.arg(efetivada_.nf).arg(efetivada_.serie));
    return true;
}

} // namespace tarvo::invoicing
