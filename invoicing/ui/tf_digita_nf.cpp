#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "framework/ui/rights_actions.h"
#include "invoicing/nota_digitada_cupom.h"
#include "invoicing/ui/nota_digitada_dialogos.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QAction *acao(QWidget *dono, const QString &nome, const QString &texto, const QString &atalho)
{
    auto *a = new QAction(texto, dono);
    a->setObjectName(nome);
    a->setShortcut(QKeySequence(atalho));
    dono->addAction(a);
    return a;
}

void mostraRecusa(const RecusaNf &r)
{
    MensagemSistema(r.mensagem, QString(r.tipo));
}

} // namespace

TF_digita_nf::TF_digita_nf(db::Database &db, int empresa, int usuario, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), usuario_(usuario)
{
    setObjectName(u"F_digita_nf"_s);
    setWindowTitle(u":: Digitação de NF ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(u"tlbPrincipal"_s);
    tbnovo = acao(this, u"tbnovo"_s, u"Novo"_s, u"Ctrl+N"_s);
    tbaltera = acao(this, u"tbaltera"_s, u"Alterar"_s, u"Ctrl+A"_s);
    tbsalvar = acao(this, u"tbsalvar"_s, u"Salvar"_s, u"Ctrl+S"_s);
    tbcancelar = acao(this, u"tbcancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s);
    tbexcluir = acao(this, u"tbexcluir"_s, u"Excluir"_s, u"Ctrl+E"_s);
    tbpesquisa = acao(this, u"tbpesquisa"_s, u"Pesquisar"_s, u"Ctrl+P"_s);
    for (QAction *a : {tbnovo, tbaltera, tbsalvar, tbcancelar, tbexcluir, tbpesquisa})
        tlbPrincipal->addAction(a);
    connect(tbnovo, &QAction::triggered, this, &TF_digita_nf::novoExecute);
    connect(tbaltera, &QAction::triggered, this, &TF_digita_nf::alteraExecute);
    connect(tbsalvar, &QAction::triggered, this, &TF_digita_nf::salvarExecute);
    connect(tbcancelar, &QAction::triggered, this, &TF_digita_nf::cancelarExecute);
    connect(tbexcluir, &QAction::triggered, this, &TF_digita_nf::excluirExecute);
    auto *PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    connect(PopupMenu1->addAction(u"&Nota Fiscal"_s), &QAction::triggered, this,
            &TF_digita_nf::NotaFiscal1Click);
    connect(PopupMenu1->addAction(u"Lançamento"_s), &QAction::triggered, this,
            &TF_digita_nf::Lanamento1Click);
    connect(tbpesquisa, &QAction::triggered, this, [this, PopupMenu1] {
        if (!nota_.EmInclusao && !nota_.EmAlteracao)
            PopupMenu1->popup(mapToGlobal(QPoint(0, tlbPrincipal->height())));
    });

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *tbsNF = new QWidget;
    tbsNF->setObjectName(u"tbsNF"_s);
    auto *cabecalho = new QFormLayout;
    cbxFilial = new QComboBox;
    cbxFilial->setObjectName(u"cbxFilial"_s);
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {empresa_});
    while (q.next())
        cbxFilial->addItem(u"00%1-%2"_s.arg(q.value(0).toString(), q.value(1).toString().trimmed()),
                           q.value(0));
    edtCodLanc = new QLineEdit;
    edtCodLanc->setObjectName(u"edtCodLanc"_s);
    edtCodLanc->setReadOnly(true);
    edtSituacao = new QLineEdit;
    edtSituacao->setObjectName(u"edtSituacao"_s);
    edtSituacao->setReadOnly(true);
    cabecalho->addRow(u"Filial"_s, cbxFilial);
    cabecalho->addRow(u"Lançamento"_s, edtCodLanc);
    cabecalho->addRow(u"Situação"_s, edtSituacao);
    dbgItens = new QTableWidget(0, 4);
    dbgItens->setObjectName(u"dbgItens"_s);
    dbgItens->setHorizontalHeaderLabels({u"Item"_s, u"Produto"_s, u"Quantidade"_s, u"Total"_s});
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbeEstoq = new QLineEdit;
    dbeEstoq->setObjectName(u"dbeEstoq"_s);
    dbeEstoq->setEnabled(false);
    dbeEstoq->setAlignment(Qt::AlignRight);
    cabecalho->addRow(u"Estoque"_s, dbeEstoq);
    connect(dbgItens, &QTableWidget::currentCellChanged, this,
            [this](int linha) { linhaAtualMudou(linha); });
    lborc = new QTreeWidget;
    lborc->setObjectName(u"lborc"_s);
    lborc->setHeaderLabels({u"Pedidos"_s});
    lborc->setMaximumWidth(160);
    auto *itens = new QHBoxLayout;
    itens->addWidget(dbgItens, 1);
    itens->addWidget(lborc);
    auto *pagina = new QVBoxLayout(tbsNF);
    pagina->addLayout(cabecalho);
    pagina->addLayout(itens, 1);
    pgcPrincipal->addTab(tbsNF, u"Nota &Fiscal"_s);
    auto *tbsNFe = new QWidget;
    tbsNFe->setObjectName(u"tbsNFe"_s);
    edtNFeChave = new QLineEdit;
    edtNFeChave->setObjectName(u"edtNFeChave"_s);
    edtNFeProtocolo = new QLineEdit;
    edtNFeProtocolo->setObjectName(u"edtNFeProtocolo"_s);
    edtNFeMotivo = new QLineEdit;
    edtNFeMotivo->setObjectName(u"edtNFeMotivo"_s);
    for (QLineEdit *e : {edtNFeChave, edtNFeProtocolo, edtNFeMotivo})
        e->setReadOnly(true);
    btnConsultaNFe = new QPushButton(u"Consultar NF-e"_s);
    btnConsultaNFe->setObjectName(u"btnConsultaNFe"_s);
    auto *nfe = new QFormLayout(tbsNFe);
    nfe->addRow(u"Chave de acesso"_s, edtNFeChave);
    nfe->addRow(u"Protocolo"_s, edtNFeProtocolo);
    nfe->addRow(u"Retorno"_s, edtNFeMotivo);
    nfe->addRow(btnConsultaNFe);
    connect(btnConsultaNFe, &QPushButton::clicked, this, [this] {
        TfrmWebBrowserNFe pagina;
        pagina.ChaveAcesso = edtNFeChave->text().trimmed();
        if (!pagina.ChaveAcesso.isEmpty())
            pagina.Show();
    });
    pgcPrincipal->addTab(tbsNFe, u"Detalhes"_s);
    auto *tbsMaisDados = new QWidget;
    tbsMaisDados->setObjectName(u"tbsMaisDados"_s);
    pgcPrincipal->addTab(tbsMaisDados, u"Documentos Vinculados"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbPrincipal);
    layout->addWidget(pgcPrincipal, 1);
    navegacao(false);
}

void TF_digita_nf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    pgcPrincipal->setCurrentIndex(0);
    nota_.ForaEstado = u"N"_s;
    ui::AplicaPermissoesPorRotina(db_, usuario_, empresa_, SistemaNotaFiscal(),
                                  RotinaDigitacaoNf(), tbnovo, tbaltera, tbexcluir);
}

int TF_digita_nf::filialEscolhida() const
{
    return cbxFilial->currentData().toInt();
}

void TF_digita_nf::navegacao(bool editando)
{
    tbsalvar->setEnabled(editando);
    tbcancelar->setEnabled(editando);
    for (QAction *a : {tbnovo, tbaltera, tbexcluir, tbpesquisa})
        a->setEnabled(!editando);
}

void TF_digita_nf::mostraNota()
{
    edtCodLanc->setText(nota_.codLanc > 0 ? QString::number(nota_.codLanc) : QString());
    const int i = cbxFilial->findData(nota_.codDiv);
    if (i >= 0)
        cbxFilial->setCurrentIndex(i);
    linhaEstoque_ = -1;
    dbgItens->setRowCount(int(nota_.itens.size()));
    int linha = 0;
    for (const ItemRascunhoNf &item : nota_.itens) {
        const QStringList textos{
            QString::number(item.item), item.campos.value(u"PRODUTO"_s).toString(),
            formatFloat(u"0.000"_s, item.campos.value(u"QTD"_s).toDouble()),
            formatFloat(u"0.00"_s, item.campos.value(u"VR_TOTAL"_s).toDouble())};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c >= 2)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgItens->setItem(linha, c, cel);
        }
        ++linha;
    }
    if (dbgItens->rowCount() > 0)
        dbgItens->setCurrentCell(0, 0);
    linhaAtualMudou(dbgItens->currentRow());
    mostraNFe();
    lista_orc();
}

// The fiscal stock is read here, once per line, and the grid paints from what it read.
void TF_digita_nf::linhaAtualMudou(int linha)
{
    if (linha == linhaEstoque_)
        return;
    linhaEstoque_ = linha;
    dbeEstoq->clear();
    if (linha < 0 || linha >= int(nota_.itens.size()))
        return;
    const QString produto = nota_.itens[size_t(linha)].campos.value(u"PRODUTO"_s).toString();
    if (produto.trimmed().isEmpty())
        return;
    estoqueLinha_ = LeEstoqueLinhaNota(db_, empresa_, filialEscolhida(), produto);
    dbeEstoq->setText(formatFloat(u"0.000"_s, estoqueLinha_.estoqueFiscal));
    const bool vermelha =
        LinhaSemSaldo(estoqueLinha_) && nota_.cabecalho.value(u"FLAG"_s).toString() != u"I"_s;
    for (int c = 0; c < dbgItens->columnCount(); ++c)
        if (QTableWidgetItem *cel = dbgItens->item(linha, c))
            cel->setForeground(vermelha ? QBrush(Qt::red) : QBrush());
}

// The NF-e status of the invoice shown, through the invoice module's query routine.
void TF_digita_nf::mostraNFe()
{
    for (QLineEdit *e : {edtNFeChave, edtNFeProtocolo, edtNFeMotivo})
        e->clear();
    btnConsultaNFe->setEnabled(false);
    if (nota_.codLanc <= 0 || !db::findRoutine(u"SP_ERP_CONSNFE_POR_NF"_s))
        return;
    const db::RoutineResult r = db::callRoutine(
        db_, u"SP_ERP_CONSNFE_POR_NF"_s,
        {{u"@PCOD_EMP"_s, nota_.codEmp}, {u"@PCOD_DIV"_s, nota_.codDiv},
         {u"@PCOD_LANC"_s, nota_.codLanc}, {u"@PNF"_s, nota_.nf()}});
    if (r.resultSets.isEmpty() || r.resultSets[0].size() == 0)
        return;
    const db::RowSet &linha = r.resultSets[0];
    edtNFeChave->setText(linha.value(0, u"NFE_CHAVEACESSO"_s).toString().trimmed());
    edtNFeProtocolo->setText(linha.value(0, u"NFE_PROTOCOLO_NFE"_s).toString().trimmed());
    edtNFeMotivo->setText(linha.value(0, u"NFE_MOTIVO_RET"_s).toString().trimmed());
    btnConsultaNFe->setEnabled(!edtNFeChave->text().isEmpty());
}

void TF_digita_nf::novoExecute()
{
    if (nota_.EmInclusao)
        return;
    pgcPrincipal->setCurrentIndex(0);
    nota_ = NovaNotaDigitada(db_, empresa_, filialEscolhida(), QDate::currentDate());
    edtSituacao->setText(SituacaoNotaDigitada(true, {}));
    mostraNota();
    navegacao(true);
}

void TF_digita_nf::alteraExecute()
{
    if (nota_.EmAlteracao)
        return;
    pgcPrincipal->setCurrentIndex(0);
    if (const std::optional<RecusaNf> r = IniciaAlteracao(db_, nota_, usuario_)) {
        mostraRecusa(*r);
        return;
    }
    navegacao(true);
}

void TF_digita_nf::salvarExecute()
{
    try {
        // Checked before the save's transaction opens, so the refusal can be shown.
        if (const std::optional<RecusaNf> r = ValidaCFOPDevolucaoCupom(db_, nota_)) {
            if (r->pagina >= 0 && r->pagina < pgcPrincipal->count())
                pgcPrincipal->setCurrentIndex(r->pagina);
            mostraRecusa(*r);
            return;
        }
        GravaNotaDigitada(db_, nota_, usuario_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    edtSituacao->setText(SituacaoNotaDigitada(true, {}));
    mostraNota();
    navegacao(false);
}

void TF_digita_nf::cancelarExecute()
{
    const bool nova = nota_.codLanc <= 0;
    nota_.EmInclusao = false;
    nota_.EmAlteracao = false;
    nota_.ForaEstado = u"N"_s;
    // A new invoice not yet saved is dropped without a question; an opened one is read again.
    if (nova || !AbreLancamento(nota_.codDiv, nota_.codLanc)) {
        nota_ = NotaDigitada{};
        edtSituacao->clear();
        mostraNota();
    } else {
        edtSituacao->setText(
            SituacaoNotaDigitada(false, nota_.cabecalho.value(u"FLAG"_s).toString()));
    }
    navegacao(false);
}

void TF_digita_nf::excluirExecute()
{
    if (nota_.codLanc <= 0)
        return;
    if (nota_.nf() > 0) {
        MensagemSistema(u"NF não pode ser excluida, NF já impressa !"_s, u"I"_s);
        navegacao(false);
        return;
    }
    if (ConfirmacaoSistema(u"Excluir lançamento?"_s)) {
        std::optional<RecusaNf> r;
        try {
            r = ExcluiLancamento(db_, nota_.codEmp, nota_.codDiv, nota_.codLanc);
        } catch (const Error &e) {
            MensagemSistema(e.message(), u"E"_s);
            return;
        }
        if (r) {
            mostraRecusa(*r);
        } else {
            nota_ = NotaDigitada{};
            edtSituacao->clear();
            mostraNota();
        }
    }
    navegacao(false);
}

void TF_digita_nf::Lanamento1Click()
{
    TF_cons_lanc lista(db_, empresa_, this);
    lista.exec();
    abreDaLista(lista.CodDivSelecionada, lista.CodLancSelecionado);
}

void TF_digita_nf::NotaFiscal1Click()
{
    TfrmPesqNf pesquisa(db_, empresa_, this);
    pesquisa.exec();
    abrePesquisada(pesquisa.resultado());
}

void TF_digita_nf::abreDaLista(int filial, int codLanc)
{
    pgcPrincipal->setCurrentIndex(0);
    if (codLanc > 0 && AbreLancamento(filial, codLanc))
        edtSituacao->setText(SituacaoNotaDigitada(true, {}));
}

void TF_digita_nf::abrePesquisada(const PesquisaNf &pesquisa)
{
    const std::optional<int> codLanc = LocalizaNotaPesquisada(db_, empresa_, pesquisa);
    if (!codLanc)
        return;
    if (*codLanc == 0 || !AbreLancamento(pesquisa.filial, *codLanc)) {
        MensagemSistema(u"Lançamento não encontrado"_s, u"I"_s);
        cancelarExecute();
        return;
    }
    // A found invoice is shown as issued unless cancelled, whatever its flag.
    const bool cancelada = nota_.cabecalho.value(u"FLAG"_s).toString().trimmed() == u"C"_s;
    edtSituacao->setText(cancelada ? u"CANCELADA"_s : u"EMITIDA"_s);
}

bool TF_digita_nf::AbreLancamento(int filial, int codLanc)
{
    std::optional<NotaDigitada> n = invoicing::AbreLancamento(db_, empresa_, filial, codLanc);
    if (!n)
        return false;
    nota_ = std::move(*n);
    mostraNota();
    return true;
}

void TF_digita_nf::lista_orc()
{
    lborc->clear();
    if (nota_.codLanc <= 0)
        return;
    for (const QString &pedido : PedidosDaNota(db_, nota_.codEmp, nota_.codDiv, nota_.codLanc))
        lborc->addTopLevelItem(new QTreeWidgetItem(QStringList{pedido}));
}

void TF_digita_nf::modoVisualizacao(int filial, int codLanc)
{
    tlbPrincipal->setEnabled(false);
    for (QAction *a : {tbnovo, tbaltera, tbsalvar, tbcancelar, tbexcluir, tbpesquisa})
        a->setEnabled(false);
    if (AbreLancamento(filial, codLanc))
        edtSituacao->setText(
            SituacaoNotaDigitada(false, nota_.cabecalho.value(u"FLAG"_s).toString()));
}

bool TF_digita_nf::visualizaNota(int filial, int nf, const QString &serie)
{
    const int codLanc = CodLancDaNota(db_, empresa_, filial, nf, serie);
    if (codLanc <= 0)
        return false;
    modoVisualizacao(filial, codLanc);
    return true;
}

} // namespace tarvo::invoicing
