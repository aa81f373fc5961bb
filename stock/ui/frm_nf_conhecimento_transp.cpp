#include "stock/ui/frm_nf_conhecimento_transp.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "invoicing/pesquisa_mov_entrada.h"
#include "receipt/entrada/ajuste_item_entrada.h"
#include "receipt/entrada/movimento_entrada.h"
#include "stock/ui/f_cons_forn.h"
#include "stock/ui/painel_linha_boleto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::stock {

using namespace Qt::StringLiterals;

namespace {

// By the document through an expression: the transport models' index bounds the read, where
// the document's own index would walk every entry of the company in its order.
const QString kPorDocumento = u" ORDER BY M.DOC + 0"_s;

// The items joined on the entry's key through an expression, so that the entries drive the read
// (by the models' index) and each item is found by its key, not the company's items first.
const QString kLista =
    u"SELECT M.LANC, M.DATA, M.DOC, M.CFOP, M.VR_PRODUTOS, M.COD_FORN, F.FANTASIA"
    " FROM CE_MOVIM M INNER JOIN CE_MOVIM_ITEM I ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC + 0"
    " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
    " WHERE M.COD_EMP = ? AND M.MODELO IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57')"_s;

QLineEdit *edit(QWidget *pai, const QString &nome, int tamanho = 32767)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

QComboBox *combo(QWidget *pai, const QString &nome,
                 const std::vector<std::pair<QString, QString>> &itens = {})
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    // Long option texts must not widen the page past the clerk's screen.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    for (const auto &[texto, valor] : itens)
        c->addItem(texto, valor);
    return c;
}

void escolhe(QComboBox *c, const QVariant &valor)
{
    c->setCurrentIndex(c->findData(valor));
}

QString valor(double v)
{
    return formatFloat(v, 2);
}

// Carrier codes take digits only (Backspace as ever); the boleto line has the panel's mask.
void soDigitos(QLineEdit *e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
}

const QString kZero = u"0,00"_s;

} // namespace

TfrmNFConhecimentoTransp::TfrmNFConhecimentoTransp(db::Database &db, QWidget *parent)
    : TfrmTempManut(parent), adoqryConhecimentos(&db)
{
    setObjectName(u"frmNFConhecimentoTransp"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    rdbOpc1->setText(u"Documento"_s);
    rdbOpc2->setText(u"Data"_s);
    rdbOpc3->setText(u"Fornecedor"_s);
    rdbOpc1->setChecked(true);
    adoqryConhecimentos.setSql(kLista + kPorDocumento);
    adoqryConhecimentos.setParams({db::currentCompany()});
    setDataset(&adoqryConhecimentos);
    model()->setColumns({{u"DATA"_s, u"Data"_s},
                         {u"DOC"_s, u"Documento"_s},
                         {u"CFOP"_s, u"CFOP"_s},
                         {u"VR_PRODUTOS"_s, u"Valor Total"_s},
                         {u"COD_FORN"_s, u"Código"_s},
                         {u"FANTASIA"_s, u"Fornecedor"_s}});
    montaPainelPesquisa();
    montaDetalhe();
    ligaSaidas();
    rebindAction(actNovo, &TfrmNFConhecimentoTransp::actNovoExecute);
    rebindAction(actAlterar, &TfrmNFConhecimentoTransp::actAlterarExecute);
    rebindAction(actSalvar, &TfrmNFConhecimentoTransp::actSalvarExecute);
    rebindAction(actCancelar, &TfrmNFConhecimentoTransp::actCancelarExecute);
    rebindAction(actExcluir, &TfrmNFConhecimentoTransp::actExcluirExecute);
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            ckbTodosRegistrosClick();
            PesquisaConhecimentos(ckbTodosRegistros->isChecked());
        });
    });
}

TfrmNFConhecimentoTransp::~TfrmNFConhecimentoTransp()
{
    dbGridMain->setModel(nullptr);
}

QString TfrmNFConhecimentoTransp::Caption()
{
    return u":: Conhecimento de Transporte ::"_s;
}

void TfrmNFConhecimentoTransp::montaImpostos(QGridLayout *grade)
{
    auto *icms = new QGroupBox(u"ICMS"_s, tbsDetalhe);
    auto *fi = new QFormLayout(icms);
    cbCst = combo(icms, u"cbCst"_s);
    cbCst->setMinimumContentsLength(10);
    edtBaseIcms = edit(icms, u"edtBaseIcms"_s);
    edtAliqIcms = edit(icms, u"edtAliqIcms"_s);
    edtRedBase = edit(icms, u"edtRedBase"_s);
    edtVrIcms = edit(icms, u"edtVrIcms"_s);
    fi->addRow(u"Situação Tributária"_s, cbCst);
    fi->addRow(u"Base de Calc."_s, edtBaseIcms);
    fi->addRow(u"Alíquota"_s, edtAliqIcms);
    fi->addRow(u"% Red. BC"_s, edtRedBase);
    fi->addRow(u"Valor"_s, edtVrIcms);
    grade->addWidget(icms, 2, 0);
    auto *pis = new QGroupBox(u"PIS/COFINS"_s, tbsDetalhe);
    auto *fp = new QFormLayout(pis);
    cbCstPis = combo(pis, u"cbCstPis"_s);
    for (const auto &[de, ate, texto] : std::vector<std::tuple<int, int, QString>>{
             {50, 56, u"Operação com Direito a Crédito"_s},
             {60, 67, u"Crédito Presumido"_s},
             {70, 70, u"Oper.Aquisição s/ Direito Crédito"_s},
             {71, 71, u"Oper.Aquisição com Isenção"_s},
             {72, 72, u"Oper.Aquisição com Suspensão"_s},
             {73, 73, u"Oper.Aquisição Alíq. Zero"_s},
             {74, 74, u"Oper.Aquisição Sem Incidência"_s},
             {75, 75, u"Oper.Aquisição Subst. Trib."_s},
             {98, 98, u"Outras Operações de Entrada"_s},
             {99, 99, u"Outras Operações"_s}})
        for (int c = de; c <= ate; ++c)
            cbCstPis->addItem(QString::number(c) + u'-' + texto, QString::number(c));
    edtAliqPis = edit(pis, u"edtAliqPis"_s);
    edtAliqCofins = edit(pis, u"edtAliqCofins"_s);
    fp->addRow(u"Situação Tributária"_s, cbCstPis);
    fp->addRow(u"Alíq. PIS"_s, edtAliqPis);
    fp->addRow(u"Alíq. COFINS"_s, edtAliqCofins);
    grade->addWidget(pis, 2, 1);
}

void TfrmNFConhecimentoTransp::montaDetalhe()
{
    auto *grade = new QGridLayout(tbsDetalhe);
    auto *doc = new QFormLayout;
    cbFilial = combo(tbsDetalhe, u"cbFilial"_s);
    edtCodForn = edit(tbsDetalhe, u"edtCodForn"_s, 9);
    edtNomeForn = edit(tbsDetalhe, u"edtNomeForn"_s);
    edtNomeForn->setReadOnly(true);
    soDigitos(edtCodForn);
    btnConsForn = new QPushButton(u"..."_s, tbsDetalhe);
    btnConsForn->setObjectName(u"btnConsForn"_s);
    btnConsForn->setFixedWidth(btnConsForn->fontMetrics().horizontalAdvance(u"..."_s) + 12);
    auto *forn = new QHBoxLayout;
    forn->addWidget(edtCodForn, 1);
    forn->addWidget(btnConsForn);
    forn->addWidget(edtNomeForn, 3);
    edtDoc = edit(tbsDetalhe, u"edtDoc"_s, 9);
    edtSerie = edit(tbsDetalhe, u"edtSerie"_s, 3);
    edtEspecie = edit(tbsDetalhe, u"edtEspecie"_s, 5);
    cbModelo = combo(tbsDetalhe, u"cbModelo"_s,
                     {{u"07-NF de Serviço de Transporte"_s, u"07"_s},
                      {u"08-Conhec. de Transp. Rod. Cargas"_s, u"08"_s},
                      {u"8B-Conhec.Transp. de Cargas Avulso"_s, u"8B"_s},
                      {u"09-Conhec.Transp. Aquaviário Cargas"_s, u"09"_s},
                      {u"10-Conhecimento Aéreo"_s, u"10"_s},
                      {u"11-Conhec.Transp. Ferroviário Cargas"_s, u"11"_s},
                      {u"26-Conhec. de Transp. Multimodal de Cargas"_s, u"26"_s},
                      {u"27-NF De Transporte Ferroviário De Carga"_s, u"27"_s},
                      {u"57-Conhec. de Transp. Eletrônico - CT-e"_s, u"57"_s}});
    cbTipoCte = combo(tbsDetalhe, u"cbTipoCte"_s,
                      {{u"0 - CT-e Normal"_s, u"0"_s},
                       {u"1 - CT-e de Complemento de Valores"_s, u"1"_s},
                       {u"2 - CT-e de Anulação"_s, u"2"_s},
                       {u"3 - CT-e Substituto"_s, u"3"_s}});
    edtCteRef = edit(tbsDetalhe, u"edtCteRef"_s, 9);
    edtChave = edit(tbsDetalhe, u"edtChave"_s, 44);
    cbCfop = combo(tbsDetalhe, u"cbCfop"_s);
    cbCpg = combo(tbsDetalhe, u"cbCpg"_s);
    cbTipoFrete = combo(tbsDetalhe, u"cbTipoFrete"_s,
                        {{u"Por conta do emitente"_s, u"0"_s},
                         {u"Por conta do destinatário/remetente"_s, u"1"_s},
                         {u"Por conta de terceiros"_s, u"2"_s},
                         {u"Sem cobrança de frete"_s, u"9"_s}});
    cbNatFrete = combo(
        tbsDetalhe, u"cbNatFrete"_s,
        {{u"0 - Operações de vendas, com ônus suportado pelo estabelecimento vendedor"_s, u"0"_s},
         {u"1 - Operações de vendas, com ônus suportado pelo adquirente"_s, u"1"_s},
         {u"2 - Operações de compras (bens para revenda, matérias-prima e outros produtos,"
          " geradores de crédito)"_s,
          u"2"_s},
         {u"3 - Operações de compras (bens para revenda, matérias-prima e outros produtos, não"
          " geradores de crédito)"_s,
          u"3"_s},
         {u"4 - Transferência de produtos acabados entre estabelecimentos da pessoa jurídica"_s,
          u"4"_s},
         {u"5 - Transferência de produtos em elaboração entre estabelecimentos da pessoa"
          " jurídica"_s,
          u"5"_s},
         {u"9 - Outras"_s, u"9"_s}});
    dtData = new QDateEdit(tbsDetalhe);
    dtData->setObjectName(u"dtData"_s);
    dtEmissao = new QDateEdit(tbsDetalhe);
    dtEmissao->setObjectName(u"dtEmissao"_s);
    for (QDateEdit *d : {dtData, dtEmissao}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    edtObs = edit(tbsDetalhe, u"edtObs"_s, 80);
    doc->addRow(u"Filial"_s, cbFilial);
    doc->addRow(u"Fornecedor"_s, forn);
    doc->addRow(u"Documento"_s, edtDoc);
    doc->addRow(u"Série"_s, edtSerie);
    doc->addRow(u"Espécie"_s, edtEspecie);
    doc->addRow(u"Modelo"_s, cbModelo);
    doc->addRow(u"Tipo do CTe"_s, cbTipoCte);
    auto *fiscal = new QFormLayout;
    btnCteRef = new QPushButton(u"..."_s, tbsDetalhe);
    btnCteRef->setObjectName(u"btnCteRef"_s);
    btnCteRef->setFixedWidth(btnCteRef->fontMetrics().horizontalAdvance(u"..."_s) + 12);
    auto *cteRef = new QHBoxLayout;
    cteRef->addWidget(edtCteRef, 1);
    cteRef->addWidget(btnCteRef);
    edtCteRef->setReadOnly(true);
    fiscal->addRow(u"CTe Ref."_s, cteRef);
    fiscal->addRow(u"CFOP"_s, cbCfop);
    fiscal->addRow(u"Cond.Pagto"_s, cbCpg);
    fiscal->addRow(u"Frete"_s, cbTipoFrete);
    fiscal->addRow(u"Nat. do Frete"_s, cbNatFrete);
    fiscal->addRow(u"Obs"_s, edtObs);
    grade->addLayout(doc, 0, 0);
    grade->addLayout(fiscal, 0, 1);
    auto *direita = new QVBoxLayout;
    grade->addLayout(direita, 0, 2);
    auto *chave = new QHBoxLayout;
    chave->addWidget(new QLabel(u"Chave Fiscal"_s, tbsDetalhe));
    chave->addWidget(edtChave, 1);
    grade->addLayout(chave, 1, 0, 1, 3);

    auto *datas = new QGroupBox(u"Datas"_s, tbsDetalhe);
    auto *fd = new QFormLayout(datas);
    fd->addRow(u"Emissão"_s, dtEmissao);
    fd->addRow(u"Aquisição/Prestação do serviço"_s, dtData);
    direita->addWidget(datas);
    auto *totais = new QGroupBox(u"Totais"_s, tbsDetalhe);
    auto *ft = new QFormLayout(totais);
    edtValor = edit(totais, u"edtValor"_s);
    edtDesconto = edit(totais, u"edtDesconto"_s);
    ft->addRow(u"Valor Documento"_s, edtValor);
    ft->addRow(u"Valor Desconto"_s, edtDesconto);
    direita->addWidget(totais);
    montaImpostos(grade);

    auto *refs = new QGroupBox(u"Ref. às entradas"_s, tbsDetalhe);
    auto *fr = new QVBoxLayout(refs);
    grdVinculos = new QListWidget(refs);
    grdVinculos->setObjectName(u"grdVinculos"_s);
    grdVinculos->setMaximumHeight(80);
    auto *botoes = new QHBoxLayout;
    btnAdicionaVinculo = new QPushButton(u"Adiciona lançamento"_s, refs);
    btnAdicionaVinculo->setObjectName(u"btnAdicionaVinculo"_s);
    btnExcluiVinculo = new QPushButton(u"Exclui lançamento vinculado"_s, refs);
    btnExcluiVinculo->setObjectName(u"btnExcluiVinculo"_s);
    lblQtdDocumentos = new QLabel(u"Qtd Documentos: 0"_s, refs);
    lblQtdDocumentos->setObjectName(u"lblQtdDocumentos"_s);
    botoes->addWidget(btnAdicionaVinculo);
    botoes->addWidget(btnExcluiVinculo);
    fr->addWidget(new QLabel(u"Documento"_s, refs));
    fr->addWidget(grdVinculos);
    fr->addLayout(botoes);
    fr->addWidget(lblQtdDocumentos);
    grade->addWidget(refs, 2, 2);
    auto *boleto = new QHBoxLayout;
    chkBoleto = new QCheckBox(u"Boleto Anexo"_s, tbsDetalhe);
    chkBoleto->setObjectName(u"chkBoleto"_s);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Over the page beside the box while open, as the movement window's: the page keeps its
    // height.
    pnlBoleto = new TPainelLinhaBoleto(usuario.name, tbsDetalhe);
    pnlBoleto->setAutoFillBackground(true);
    boleto->addWidget(chkBoleto);
    boleto->addStretch(1);
    grade->addLayout(boleto, 3, 0, 1, 3);

    connect(edtCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ValidaFornecedor(); }); });
    connect(cbModelo, &QComboBox::currentIndexChanged, this, [this] {
        cbTipoCte->setEnabled(editando() && cbModelo->currentData().toString() == u"57"_s);
    });
    connect(btnAdicionaVinculo, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!editando())
                return;
            if (const auto m = invoicing::AbrePesquisaMovEntrada(this, false))
                AdicionaLancamento(m->lanc, m->data, m->codDiv, m->doc.toInt());
        });
    });
    connect(cbTipoCte, &QComboBox::currentIndexChanged, this, [this] {
        const QString t = cbTipoCte->currentData().toString();
        btnCteRef->setEnabled(editando() && (t == u"1"_s || t == u"2"_s));
    });
    connect(btnCteRef, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!editando())
                return;
            if (edtCodForn->text().trimmed().toInt() <= 0) {
                MensagemSistema(u"Informe o fornecedor antes de vincular a CTe!"_s, u"I"_s);
                edtCodForn->setFocus();
                return;
            }
            if (const auto m = invoicing::AbrePesquisaMovEntrada(this, true))
                EscolheCteReferencia(m->lanc, m->codForn, m->data);
        });
    });
    connect(btnExcluiVinculo, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnExcluiVinculoClick(); }); });
}

void TfrmNFConhecimentoTransp::montaPainelPesquisa()
{
    dtPesqInicio = new QDateEdit(pnlPesquisa);
    dtPesqInicio->setObjectName(u"dtPesqInicio"_s);
    dtPesqFim = new QDateEdit(pnlPesquisa);
    dtPesqFim->setObjectName(u"dtPesqFim"_s);
    for (QDateEdit *d : {dtPesqInicio, dtPesqFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    lblPesqAte = new QLabel(u"à"_s, pnlPesquisa);
    btnPesqData = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    btnPesqData->setObjectName(u"btnPesqData"_s);
    edtPesqForn = edit(pnlPesquisa, u"edtPesqForn"_s, 9);
    soDigitos(edtPesqForn);
    edtPesqForn->installEventFilter(this);
    btnPesqForn = new QPushButton(u"..."_s, pnlPesquisa);
    btnPesqForn->setObjectName(u"btnPesqForn"_s);
    btnPesqForn->setFixedWidth(btnPesqForn->fontMetrics().horizontalAdvance(u"..."_s) + 12);
    edtPesqNomeForn = edit(pnlPesquisa, u"edtPesqNomeForn"_s);
    edtPesqNomeForn->setReadOnly(true);
    // Beside the search text, where the option's inputs take its place.
    if (auto *l = qobject_cast<QBoxLayout *>(pnlPesquisa->layout())) {
        int onde = l->indexOf(edtTxtPesquisa) + 1;
        for (QWidget *w : std::initializer_list<QWidget *>{dtPesqInicio, lblPesqAte, dtPesqFim,
                                                           btnPesqData, edtPesqForn, btnPesqForn})
            l->insertWidget(onde++, w);
        l->insertWidget(onde++, edtPesqNomeForn, 1);
        // The dates keep their width; what is left goes after the button.
        l->insertSpacerItem(onde, new QSpacerItem(0, 0, QSizePolicy::Expanding));
    }
    connect(btnPesqData, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaConhecimentos(false); }); });
    connect(edtPesqForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { ValidaFornecedorPesquisa(); }); });
    connect(btnPesqForn, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            edtPesqForn->clear();
            ValidaFornecedorPesquisa();
        });
    });
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                ui::guarded([this] { AjustaPainelPesquisa(); });
        });
    AjustaPainelPesquisa();
}

void TfrmNFConhecimentoTransp::AjustaPainelPesquisa()
{
    const bool porData = rdbOpc2->isChecked();
    const bool porFornecedor = rdbOpc3->isChecked();
    edtTxtPesquisa->setVisible(!porData && !porFornecedor);
    ckbPorSemelhanca->setVisible(rdbOpc1->isChecked());
    for (QWidget *w :
         std::initializer_list<QWidget *>{dtPesqInicio, lblPesqAte, dtPesqFim, btnPesqData})
        w->setVisible(porData);
    for (QWidget *w : std::initializer_list<QWidget *>{edtPesqForn, btnPesqForn, edtPesqNomeForn})
        w->setVisible(porFornecedor);
    if (porData) {
        const QDate hoje = adoqryConhecimentos.database()->serverDateTime().date();
        dtPesqInicio->setDate(hoje);
        dtPesqFim->setDate(hoje);
    }
}

bool TfrmNFConhecimentoTransp::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking the search's carrier code starts it over.
    if (watched == edtPesqForn && event->type() == QEvent::MouseButtonPress) {
        edtPesqForn->clear();
        edtPesqNomeForn->clear();
    }
    return TfrmTempManut::eventFilter(watched, event);
}

void TfrmNFConhecimentoTransp::ligaSaidas()
{
    for (QLineEdit *e : {edtBaseIcms, edtAliqIcms, edtRedBase, edtVrIcms, edtDesconto, edtValor})
        connect(e, &QLineEdit::editingFinished, this,
                [this, e] { ui::guarded([this, e] { SaiCampoValor(e); }); });
    connect(edtAliqPis, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { CalculaPIS(); }); });
    connect(edtAliqCofins, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { CalculaCOFINS(); }); });
    connect(cbCfop, &QComboBox::activated, this, [this] { ui::guarded([this] { SaiCfop(); }); });
    connect(btnConsForn, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            if (!editando())
                return;
            edtCodForn->clear();
            ValidaFornecedor();
        });
    });
    connect(chkBoleto, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkBoletoClick(); }); });
    // Leaving the line confirms it: a whole line closes the panel, a short one is refused.
    connect(pnlBoleto->edtCodBarras, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            if (pnlBoleto->isVisible())
                pnlBoleto->cxbtnConfLinhaDigClick();
        });
    });
}

void TfrmNFConhecimentoTransp::SaiCampoValor(QLineEdit *campo)
{
    if (!editando())
        return;
    if (campo->text().trimmed().isEmpty())
        campo->setText(kZero);
    if (campo == edtValor)
        edtBaseIcms->setText(campo->text());
}

bool TfrmNFConhecimentoTransp::CalculaPIS()
{
    if (!editando())
        return true;
    if (edtAliqPis->text().trimmed().isEmpty())
        edtAliqPis->setText(kZero);
    const auto r = receipt::ValidaAliquotaPisCofins(*adoqryConhecimentos.database(),
                                                    cbCstPis->currentData().toString(),
                                                    TextoParaValor(edtAliqPis->text()), false);
    if (r) {
        MensagemSistema(r->mensagem, u"I"_s);
        edtAliqPis->setFocus();
    }
    return !r;
}

bool TfrmNFConhecimentoTransp::CalculaCOFINS()
{
    if (!editando())
        return true;
    if (edtAliqCofins->text().trimmed().isEmpty())
        edtAliqCofins->setText(kZero);
    const auto r = receipt::ValidaAliquotaPisCofins(*adoqryConhecimentos.database(),
                                                    cbCstPis->currentData().toString(),
                                                    TextoParaValor(edtAliqCofins->text()), true);
    if (r) {
        MensagemSistema(r->mensagem, u"I"_s);
        edtAliqCofins->setFocus();
    }
    return !r;
}

bool TfrmNFConhecimentoTransp::SaiCfop()
{
    const auto r = receipt::ValidaCfopEntradaConhecimento(
        *adoqryConhecimentos.database(), db::currentCompany(), cbCfop->currentData().toString());
    if (r) {
        MensagemSistema(r->mensagem, u"E"_s);
        cbCfop->setFocus();
    }
    return !r;
}

void TfrmNFConhecimentoTransp::chkBoletoClick()
{
    if (!editando()) {
        // Only a record being keyed takes the box's change.
        chkBoleto->setChecked(!chkBoleto->isChecked());
        return;
    }
    if (chkBoleto->isChecked()) {
        pnlBoleto->adjustSize();
        const QPoint canto =
            chkBoleto->mapTo(tbsDetalhe, QPoint(chkBoleto->width() + 8, chkBoleto->height()));
        pnlBoleto->move(canto.x(), qMax(0, canto.y() - pnlBoleto->height()));
        pnlBoleto->raise();
        pnlBoleto->abre();
    } else
        pnlBoleto->hide();
}

void TfrmNFConhecimentoTransp::carregaListas()
{
    db::Database &db = *adoqryConhecimentos.database();
    const int empresa = db::currentCompany();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // A user whose HABVISFIL is "S" sees only his own branches.
    cbFilial->clear();
    for (const receipt::FilialEntrada &f :
         receipt::ListaFiliaisMovimento(db, app::lookupScope(db, empresa, usuario.userCode)))
        cbFilial->addItem(f.Filial, f.COD_DIV);
    cbCst->clear();
    for (const receipt::CSTIcmsEntrada &c : receipt::ListaCSTIcms(db))
        cbCst->addItem(c.DESC1, c.COD_CST);
    cbCst->setCurrentIndex(-1);
    // Every CFOP of the company: an outgoing one is refused when the CFOP is left.
    cbCfop->clear();
    QSqlQuery c = db.exec(u"SELECT COD_FISCAL, DESCRICAO FROM TCFO WHERE COD_EMP = ? ORDER BY"
                          " DESCRICAO"_s,
                          {empresa});
    while (c.next())
        cbCfop->addItem(c.value(0).toString().trimmed() + u" - "_s +
                            c.value(1).toString().trimmed(),
                        c.value(0).toString().trimmed());
    cbCpg->clear();
    QSqlQuery p = db.exec(u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ? ORDER BY"
                          " DESCRICAO"_s,
                          {empresa});
    while (p.next())
        cbCpg->addItem(p.value(1).toString().trimmed(), p.value(0).toInt());
}

void TfrmNFConhecimentoTransp::FormShow()
{
    setRoutine(u"Estoques"_s, 2, 5);
    TfrmTempManut::FormShow();
    carregaListas();
    PesquisaConhecimentos(false);
}

void TfrmNFConhecimentoTransp::PesquisaConhecimentos(bool todos)
{
    QString sql = kLista;
    QVariantList params{db::currentCompany()};
    const QString texto = edtTxtPesquisa->text().trimmed();
    QString ordem = kPorDocumento;
    if (rdbOpc2->isChecked() || rdbOpc3->isChecked())
        ordem = u" ORDER BY M.DATA"_s;
    // "Todos os registros" lists them all, whatever the option.
    if (!todos && rdbOpc1->isChecked() && !texto.isEmpty()) {
        if (ckbPorSemelhanca->isChecked()) {
            sql += u" AND CAST(M.DOC AS VARCHAR(12))"_s + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += u" AND M.DOC = ?"_s;
            params << texto.toInt();
        }
    } else if (!todos && rdbOpc2->isChecked()) {
        // Both days whole, whatever time DATA holds.
        sql += u" AND M.DATA >= ? AND M.DATA < ?"_s;
        params << dtPesqInicio->date() << dtPesqFim->date().addDays(1);
    } else if (!todos && rdbOpc3->isChecked() && edtPesqForn->text().trimmed().toInt() > 0) {
        sql += u" AND M.COD_FORN = ?"_s;
        params << edtPesqForn->text().trimmed().toInt();
    }
    adoqryConhecimentos.Close();
    adoqryConhecimentos.setSql(sql + ordem);
    adoqryConhecimentos.setParams(params);
    adoqryConhecimentos.Open();
}

std::optional<int> TfrmNFConhecimentoTransp::escolheFornecedor()
{
    if (consultaFornecedor)
        return consultaFornecedor();
    db::Dataset lista(*adoqryConhecimentos.database());
    app::PreparaListaFornecedores(lista, db::currentCompany());
    lista.Open();
    TF_consForn janela(lista, this);
    janela.exec();
    if (lista.IsEmpty())
        return std::nullopt;
    return lista.FieldByName(u"COD_FORN"_s).AsInteger();
}

void TfrmNFConhecimentoTransp::ValidaFornecedorPesquisa()
{
    edtPesqNomeForn->clear();
    if (edtPesqForn->text().trimmed().toInt() <= 0) {
        const std::optional<int> escolhido = escolheFornecedor();
        if (!escolhido)
            return;
        edtPesqForn->setText(QString::number(*escolhido));
    }
    db::Database &db = *adoqryConhecimentos.database();
    const std::optional<QString> nome =
        app::FantasiaFornecedor(db, db::currentCompany(), edtPesqForn->text().trimmed().toInt());
    if (!nome || nome->isNull()) {
        MensagemSistema(u"Fornecedor não cadastrado"_s, u"I"_s);
        edtPesqForn->setFocus();
        return;
    }
    edtPesqNomeForn->setText(nome->trimmed());
    PesquisaConhecimentos(false);
}

void TfrmNFConhecimentoTransp::ValidaFornecedor()
{
    edtNomeForn->clear();
    if (edtCodForn->text().trimmed().toInt() <= 0) {
        // The lookup opens for an empty code only while the record is being keyed.
        if (!editando())
            return;
        const std::optional<int> escolhido = escolheFornecedor();
        if (!escolhido)
            return;
        edtCodForn->setText(QString::number(*escolhido));
    }
    const int codigo = edtCodForn->text().trimmed().toInt();
    db::Database &db = *adoqryConhecimentos.database();
    QSqlQuery q = db.exec(u"SELECT FANTASIA, CPG FROM TFORNECEDOR WHERE COD_EMP = ? AND"
                          " COD_FORN = ?"_s,
                          {db::currentCompany(), codigo});
    if (!q.next()) {
        MensagemSistema(u"Fornecedor não cadastrado"_s, u"I"_s);
        edtCodForn->setFocus();
        return;
    }
    edtNomeForn->setText(q.value(0).toString().trimmed());
    if (modo_ == 1 && q.value(1).toInt() > 0 && cbCpg->findData(q.value(1).toInt()) >= 0)
        escolhe(cbCpg, q.value(1).toInt());
}

void TfrmNFConhecimentoTransp::mostra(const receipt::ConhecimentoTransporte &c)
{
    lanc_ = c.lanc;
    escolhe(cbFilial, c.filial);
    if (cbFilial->currentIndex() < 0 && cbFilial->count() > 0)
        cbFilial->setCurrentIndex(0);
    edtCodForn->setText(c.fornecedor > 0 ? QString::number(c.fornecedor) : QString());
    edtNomeForn->clear();
    edtDoc->setText(c.doc > 0 ? QString::number(c.doc) : QString());
    edtSerie->setText(c.serie);
    edtEspecie->setText(c.especie);
    escolhe(cbModelo, c.modelo);
    escolhe(cbTipoCte, c.tipoCte.isEmpty() ? u"0"_s : c.tipoCte);
    edtCteRef->setText(c.lancComplemento > 0 ? QString::number(c.lancComplemento) : QString());
    edtChave->setText(c.chave);
    escolhe(cbCfop, c.cfop);
    escolhe(cbCpg, c.cpg);
    if (cbCpg->currentIndex() < 0 && cbCpg->count() > 0)
        cbCpg->setCurrentIndex(0);
    escolhe(cbTipoFrete, c.tipoFrete);
    escolhe(cbNatFrete, c.natFrete);
    dtData->setDate(c.data);
    dtEmissao->setDate(c.emissao);
    edtValor->setText(valor(c.vrProdutos));
    edtDesconto->setText(valor(c.vrDesconto));
    edtBaseIcms->setText(valor(c.bcIcms));
    escolhe(cbCst, c.cst.section(u'-', 0, 0).trimmed());
    edtAliqIcms->setText(valor(c.icms));
    edtRedBase->setText(valor(c.redBase));
    edtVrIcms->setText(valor(c.vrIcms));
    escolhe(cbCstPis, c.cstPis);
    edtAliqPis->setText(valor(c.aliqPis));
    edtAliqCofins->setText(valor(c.aliqCofins));
    chkBoleto->setChecked(c.cobranca == u"S"_s);
    pnlBoleto->limpa();
    pnlBoleto->edtCodBarras->setText(c.codBarras);
    pnlBoleto->hide();
    edtObs->setText(c.obs);
    vinculos_ = c.vinculos;
    mostraVinculos();
    if (c.fornecedor > 0)
        ValidaFornecedor();
}

receipt::ConhecimentoTransporte TfrmNFConhecimentoTransp::lido() const
{
    receipt::ConhecimentoTransporte c;
    c.empresa = db::currentCompany();
    c.lanc = modo_ == 2 ? lanc_ : 0;
    c.filial = cbFilial->currentData().toInt();
    c.fornecedor = edtCodForn->text().trimmed().toInt();
    c.data = dtData->date();
    c.emissao = dtEmissao->date();
    c.saida = c.emissao;
    c.doc = edtDoc->text().trimmed().toInt();
    c.serie = edtSerie->text().trimmed();
    c.modelo = cbModelo->currentData().toString();
    c.especie = edtEspecie->text().trimmed();
    c.tipoCte = cbTipoCte->currentData().toString();
    c.lancComplemento = edtCteRef->text().trimmed().toInt();
    c.chave = edtChave->text().trimmed();
    c.cfop = cbCfop->currentData().toString();
    c.cpg = cbCpg->currentData().toInt();
    c.tipoFrete = cbTipoFrete->currentData().toString();
    c.natFrete = cbNatFrete->currentData().toString();
    c.cobranca = chkBoleto->isChecked() ? u"S"_s : u"N"_s;
    c.codBarras = chkBoleto->isChecked() ? pnlBoleto->edtCodBarras->text().trimmed() : QString();
    c.vrProdutos = TextoParaValor(edtValor->text());
    c.vrDesconto = TextoParaValor(edtDesconto->text());
    c.bcIcms = TextoParaValor(edtBaseIcms->text());
    c.obs = edtObs->text().trimmed();
    c.cst = cbCst->currentData().toString();
    c.icms = TextoParaValor(edtAliqIcms->text());
    c.redBase = TextoParaValor(edtRedBase->text());
    c.vrIcms = TextoParaValor(edtVrIcms->text());
    c.cstPis = cbCstPis->currentData().toString();
    c.aliqPis = TextoParaValor(edtAliqPis->text());
    c.aliqCofins = TextoParaValor(edtAliqCofins->text());
    c.vinculos = vinculos_;
    return c;
}

void TfrmNFConhecimentoTransp::mostraVinculos()
{
    grdVinculos->clear();
    for (const receipt::VinculoConhecimento &v : vinculos_)
        grdVinculos->addItem(QString::number(v.docVinc));
    lblQtdDocumentos->setText(u"Qtd Documentos: %1"_s.arg(vinculos_.size()));
}

void TfrmNFConhecimentoTransp::AdicionaLancamento(int lanc, const QDate &data, int filial, int doc)
{
    bool toma = true;
    if (data.isValid() && dtData->date() < data) {
        MensagemSistema(
            u"Data do lançamento a ser vinculado deve ser menor ou igual que a do CTe!"_s, u"I"_s);
        toma = false;
    }
    for (const receipt::VinculoConhecimento &v : vinculos_)
        if (v.lancVinc == lanc) {
            MensagemSistema(u"O documento %1 já foi informado"_s.arg(doc), u"I"_s);
            return;
        }
    if (!toma)
        return;
    db::Database &db = *adoqryConhecimentos.database();
    if (const int outro =
            receipt::ConhecimentoQueCobreEntrada(db, db::currentCompany(), lanc, lanc_);
        outro > 0 &&
        !ConfirmacaoSistema(
            u"O documento já foi informado no lançamento %1. Deseja continuar?"_s.arg(outro),
            u"S"_s))
        return;
    vinculos_.push_back({filial, lanc, doc});
    mostraVinculos();
}

void TfrmNFConhecimentoTransp::EscolheCteReferencia(int lanc, int fornecedor, const QDate &data)
{
    if (fornecedor != edtCodForn->text().trimmed().toInt()) {
        MensagemSistema(u"Lançamento deve ser do mesmo fornecedor do CTe a ser complementado!"_s,
                        u"I"_s);
        edtCteRef->clear();
        return;
    }
    if (data.isValid() && data > dtData->date()) {
        MensagemSistema(
            u"Data do CTe a ser complementado deve ser menor ou igual que a do atual!"_s, u"I"_s);
        edtCteRef->clear();
        return;
    }
    edtCteRef->setText(QString::number(lanc));
    cbNatFrete->setFocus();
}

void TfrmNFConhecimentoTransp::btnExcluiVinculoClick()
{
    const int i = grdVinculos->currentRow();
    if (!editando() || i < 0 || i >= int(vinculos_.size()))
        return;
    vinculos_.erase(vinculos_.begin() + i);
    mostraVinculos();
}

void TfrmNFConhecimentoTransp::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    if (adoqryConhecimentos.State() != db::DatasetState::Insert)
        return;
    modo_ = 1;
    receipt::ConhecimentoTransporte c;
    const QDate hoje = adoqryConhecimentos.database()->serverDateTime().date();
    c.data = c.emissao = c.saida = hoje;
    c.filial = cbFilial->currentData().toInt();
    mostra(c);
    cbTipoCte->setEnabled(true);
    edtCodForn->setFocus();
}

void TfrmNFConhecimentoTransp::actAlterarExecute()
{
    if (!adoqryConhecimentos.Active() || adoqryConhecimentos.IsEmpty())
        return;
    db::Database &db = *adoqryConhecimentos.database();
    const int lanc = adoqryConhecimentos.FieldByName(u"LANC"_s).Value().toInt();
    if (const auto recusa = receipt::RecusaAlteracaoConhecimento(db, db::currentCompany(), lanc)) {
        MensagemSistema(*recusa, u"E"_s);
        return;
    }
    const auto c = receipt::LeConhecimento(db, db::currentCompany(), lanc);
    if (!c)
        return;
    TfrmTempManut::actAlterarExecute();
    modo_ = 2;
    mostra(*c);
}

void TfrmNFConhecimentoTransp::voltaLista(int lanc)
{
    modo_ = 0;
    if (adoqryConhecimentos.State() != db::DatasetState::Browse)
        adoqryConhecimentos.Cancel();
    PesquisaConhecimentos(ckbTodosRegistros->isChecked());
    if (lanc > 0)
        adoqryConhecimentos.Locate(u"LANC"_s, lanc);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
}

void TfrmNFConhecimentoTransp::actSalvarExecute()
{
    if (!editando())
        return;
    // The toolbar takes no focus: a value still being typed is left by the save, so the ICMS
    // base follows the document value as it would on leaving it.
    for (QLineEdit *e : {edtBaseIcms, edtAliqIcms, edtRedBase, edtVrIcms, edtDesconto, edtValor})
        if (focusWidget() == e)
            SaiCampoValor(e);
    db::Database &db = *adoqryConhecimentos.database();
    const receipt::ConhecimentoTransporte c = lido();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (const auto r = receipt::ValidaConhecimento(db, c, user.name)) {
        MensagemSistema(r->mensagem, r->erro ? u"E"_s : u"I"_s);
        return;
    }
    if (const auto pergunta = receipt::PerguntaFreteSemTitulo(db, c, user.name);
        pergunta && !ConfirmacaoSistema(*pergunta, u"S"_s))
        return;
    const receipt::ResultadoConhecimento r = receipt::SalvaConhecimento(db, c, user.name);
    if (!r.gravado) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    voltaLista(r.lanc);
    setStatus(u"Gravado"_s);
}

void TfrmNFConhecimentoTransp::actCancelarExecute()
{
    modo_ = 0;
    vinculos_.clear();
    pnlBoleto->limpa();
    pnlBoleto->hide();
    TfrmTempManut::actCancelarExecute();
}

void TfrmNFConhecimentoTransp::actExcluirExecute()
{
    if (!browseMode() || !adoqryConhecimentos.Active() || adoqryConhecimentos.IsEmpty())
        return;
    const int lanc = adoqryConhecimentos.FieldByName(u"LANC"_s).Value().toInt();
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    const receipt::ResultadoConhecimento r =
        receipt::ExcluiConhecimento(*adoqryConhecimentos.database(), db::currentCompany(), lanc);
    if (!r.gravado) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    voltaLista(0);
    setStatus(u"Excluido"_s);
}

} // namespace tarvo::stock
