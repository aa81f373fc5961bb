#include "invoicing/ui/frm_ger_aut_nf.h"

#include "framework/core/format_float.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/ui/frm_cons_transp.h"
#include "invoicing/ui/grade_pedidos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QTableWidgetItem *celula(const QString &texto, bool numero = false)
{
    auto *i = new QTableWidgetItem(texto);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

QString apelidoMovto(db::Database &db, int company, int tipo)
{
    return db.scalar(u"SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"_s,
                     {company, tipo})
        .toString()
        .trimmed();
}

} // namespace

TfrmGerAutNF::TfrmGerAutNF(db::Database &db, int company, QWidget *parent)
    : QWidget(parent), db_(db), company_(company)
{
    setObjectName(u"frmGerAutNF"_s);
    setWindowTitle(u":: Emissão Automática de Notas Fiscais ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registraInstanciaUnica(u"TfrmGerAutNF"_s, this);
    par_ = ParametrosEmissaoNF::le(db_, company_);
    montaPesquisa();
    criaGrades();
    QGroupBox *grupo = montaParametros();
    montaLayout(grupo);
    carregaListas();
    ligaAcoes();
}

// The search by period or by load list.
void TfrmGerAutNF::montaPesquisa()
{
    pgcPesquisa = new QTabWidget(this);
    pgcPesquisa->setObjectName(u"pgcPesquisa"_s);
    auto *tabPeriodo = new QWidget;
    dtpInicial = new QDateEdit(QDate::currentDate(), tabPeriodo);
    dtpInicial->setObjectName(u"dtpInicial"_s);
    dtpFinal = new QDateEdit(QDate::currentDate(), tabPeriodo);
    dtpFinal->setObjectName(u"dtpFinal"_s);
    for (QDateEdit *d : {dtpInicial, dtpFinal}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s); // four-digit years
        d->setCalendarPopup(true);
    }
    cmbFilialPedido = new QComboBox(tabPeriodo);
    cmbFilialPedido->setObjectName(u"cmbFilialPedido"_s);
    cmbFilialPedido->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbFilialPedido->setMinimumWidth(200);
    auto *lp = new QGridLayout(tabPeriodo);
    lp->addWidget(new QLabel(u"Data Inicial"_s), 0, 0);
    lp->addWidget(dtpInicial, 1, 0);
    lp->addWidget(new QLabel(u"Data Final"_s), 0, 1);
    lp->addWidget(dtpFinal, 1, 1);
    lp->addWidget(new QLabel(u"Filial Pedido"_s), 0, 2);
    lp->addWidget(cmbFilialPedido, 1, 2);
    lp->setColumnStretch(3, 1);
    pgcPesquisa->addTab(tabPeriodo, u"Período"_s);
    auto *tabRomaneio = new QWidget;
    lblNumero = new QLabel(u"Número"_s, tabRomaneio);
    edtNumero = new QLineEdit(tabRomaneio);
    edtNumero->setObjectName(u"edtNumero"_s);
    edtNumero->setReadOnly(true);
    auto *lr = new QGridLayout(tabRomaneio);
    lr->addWidget(lblNumero, 0, 0);
    lr->addWidget(edtNumero, 1, 0);
    lr->setColumnStretch(1, 1);
    pgcPesquisa->addTab(tabRomaneio, u"Romaneio de Cargas"_s);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
}

// The orders found and the orders chosen for invoicing.
void TfrmGerAutNF::criaGrades()
{
    grdPedidos = gradePedidos(this, u"grdPedidos"_s,
                       {u"Seq."_s, u"Pedido"_s, u"Cód.Cli."_s, u"Cliente"_s, u"Data"_s,
                        u"Vlr. Pedido"_s, u"Fil.Ped"_s, u"Fil.NF"_s, u"Cidade"_s, u"UF"_s,
                        u"Tipo Movimento"_s});
    grdGerar = gradePedidos(this, u"grdGerar"_s,
                     {u"Seq."_s, u"Pedido"_s, u"Cód.Cli."_s, u"Cliente"_s, u"Data"_s,
                      u"Vlr. Pedido"_s, u"Fil.Ped"_s, u"Fil.NF"_s,
                      u"Total (X) Cópia (  )"_s, u"Tipo Movimento"_s});
    btnAdicionar = new QPushButton(u"Adicionar NF"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRetirar = new QPushButton(u"Retirar NF"_s, this);
    btnRetirar->setObjectName(u"btnRetirar"_s);
    btnIncluiTodos = new QPushButton(u"Inclui Todos"_s, this);
    btnIncluiTodos->setObjectName(u"btnIncluiTodos"_s);
    btnRetiraTodos = new QPushButton(u"Retira todos"_s, this);
    btnRetiraTodos->setObjectName(u"btnRetiraTodos"_s);
}

// What every invoice of the run takes: branch, treatment, exit, carrier and volumes.
QGroupBox *TfrmGerAutNF::montaParametros()
{
    auto *grupo = new QGroupBox(u"Parâmetros para geração automática"_s, this);
    lblFilialNF = new QLabel(u"Filial para Geração da NF"_s, grupo);
    cmbFilialNF = new QComboBox(grupo);
    cmbFilialNF->setObjectName(u"cmbFilialNF"_s);
    lblTratamento = new QLabel(u"Tratamento Fiscal"_s, grupo);
    cmbTratamento = new QComboBox(grupo);
    cmbTratamento->setObjectName(u"cmbTratamento"_s);
    edtCfop = new QLineEdit(grupo);
    edtCfop->setObjectName(u"edtCfop"_s);
    edtCfop->setReadOnly(true);
    edtCfop->setMaximumWidth(60);
    dtpSaida = new QDateEdit(QDate::currentDate(), grupo);
    dtpSaida->setObjectName(u"dtpSaida"_s);
    dtpSaida->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtpSaida->setCalendarPopup(true);
    edtHoraSaida = new QLineEdit(grupo);
    edtHoraSaida->setObjectName(u"edtHoraSaida"_s);
    edtHoraSaida->setInputMask(u"99:99;_"_s);
    edtHoraSaida->setMaximumWidth(60);
    chkSemFrete = new QCheckBox(u"Sem Frete"_s, grupo);
    chkSemFrete->setObjectName(u"chkSemFrete"_s);
    cmbFrete = new QComboBox(grupo);
    cmbFrete->setObjectName(u"cmbFrete"_s);
    const std::pair<const char16_t *, const char16_t *> fretes[] = {
        {u"Contratação Remetente (CIF)", u"0"},
        {u"Contratação Destinatário (FOB)", u"1"},
        {u"Contratação Terceiros", u"2"},
        {u"Transporte Próprio (Remetente)", u"3"},
        {u"Transporte Próprio (Destinatário)", u"4"},
        {u"Sem Frete", u"9"}};
    for (const auto &[texto, valor] : fretes)
        cmbFrete->addItem(QString::fromUtf16(texto), QString::fromUtf16(valor));
    cmbTransportadora = new QComboBox(grupo);
    cmbTransportadora->setObjectName(u"cmbTransportadora"_s);
    btnConsTransp = new QPushButton(u"..."_s, grupo);
    btnConsTransp->setObjectName(u"btnConsTransp"_s);
    btnConsTransp->setMaximumWidth(30);
    edtPlaca = new QLineEdit(grupo);
    edtUfTransp = new QLineEdit(grupo);
    edtCnpjTransp = new QLineEdit(grupo);
    for (QLineEdit *e : {edtPlaca, edtUfTransp, edtCnpjTransp})
        e->setReadOnly(true);
    edtQuantidade = new QLineEdit(grupo);
    edtQuantidade->setObjectName(u"edtQuantidade"_s);
    edtQuantidade->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtQuantidade));
    edtEspecie = new QLineEdit(grupo);
    edtEspecie->setObjectName(u"edtEspecie"_s);
    connect(edtEspecie, &QLineEdit::textEdited, this, [this](const QString &t) {
        edtEspecie->setText(t.toUpper());
    });
    edtMarca = new QLineEdit(grupo);
    edtNumeroVol = new QLineEdit(grupo);
    mmoObs = new QPlainTextEdit(grupo);
    mmoObs->setObjectName(u"mmoObs"_s);
    mmoObs->setMaximumHeight(50);
    chkAlterarVolumes = new QCheckBox(u"Alterar quantidade de volumes"_s, grupo);
    chkAlterarVolumes->setObjectName(u"chkAlterarVolumes"_s);
    chkAlterarVolumes->setVisible(par_.mostraAlterarVolumes);

    auto *g = new QGridLayout(grupo);
    g->addWidget(lblFilialNF, 0, 0);
    g->addWidget(cmbFilialNF, 0, 1, 1, 2);
    g->addWidget(lblTratamento, 0, 3);
    g->addWidget(cmbTratamento, 0, 4, 1, 2);
    g->addWidget(edtCfop, 0, 6);
    g->addWidget(new QLabel(u"Data Saída"_s), 1, 0);
    g->addWidget(dtpSaida, 1, 1);
    g->addWidget(new QLabel(u"Hora Saída"_s), 1, 2);
    g->addWidget(edtHoraSaida, 1, 3);
    g->addWidget(chkSemFrete, 1, 4);
    g->addWidget(new QLabel(u"Frete p/Conta"_s), 2, 0);
    g->addWidget(cmbFrete, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Transportadora"_s), 2, 3);
    g->addWidget(cmbTransportadora, 2, 4, 1, 2);
    g->addWidget(btnConsTransp, 2, 6);
    g->addWidget(new QLabel(u"Placa"_s), 3, 0);
    g->addWidget(edtPlaca, 3, 1);
    g->addWidget(new QLabel(u"UF"_s), 3, 2);
    g->addWidget(edtUfTransp, 3, 3);
    g->addWidget(new QLabel(u"CNPJ"_s), 3, 4);
    g->addWidget(edtCnpjTransp, 3, 5, 1, 2);
    g->addWidget(new QLabel(u"Quantidade"_s), 4, 0);
    g->addWidget(edtQuantidade, 4, 1);
    g->addWidget(new QLabel(u"Espécie"_s), 4, 2);
    g->addWidget(edtEspecie, 4, 3);
    g->addWidget(new QLabel(u"Marca"_s), 4, 4);
    g->addWidget(edtMarca, 4, 5);
    g->addWidget(new QLabel(u"Número"_s), 5, 0);
    g->addWidget(edtNumeroVol, 5, 1);
    g->addWidget(chkAlterarVolumes, 5, 2, 1, 3);
    g->addWidget(new QLabel(u"Observações"_s), 6, 0);
    g->addWidget(mmoObs, 6, 1, 1, 6);
    return grupo;
}

void TfrmGerAutNF::montaLayout(QGroupBox *grupo)
{
    btnGerar = new QPushButton(u"Gerar N.F.´s"_s, this);
    btnGerar->setObjectName(u"btnGerar"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);

    auto *topo = new QHBoxLayout;
    topo->addWidget(pgcPesquisa, 1);
    topo->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    auto *meio = new QHBoxLayout;
    for (QPushButton *b : {btnAdicionar, btnRetirar, btnIncluiTodos, btnRetiraTodos})
        meio->addWidget(b);
    meio->addStretch();
    auto *base = new QHBoxLayout;
    base->addWidget(lblStatus, 1);
    base->addWidget(btnGerar);
    base->addWidget(btnAjuda);
    base->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(grdPedidos, 1);
    layout->addLayout(meio);
    layout->addWidget(grdGerar, 1);
    layout->addWidget(grupo);
    layout->addLayout(base);
}

void TfrmGerAutNF::carregaListas()
{
    // The lookups: fiscal treatments and carriers.
    {
        QSqlQuery q = db_.exec(u"SELECT COD_TRAT_FISC, DESCRICAO, COD_FISCAL FROM NF_TRAT_FISC"
                               " WHERE COD_EMP = ? ORDER BY COD_TRAT_FISC"_s,
                               {company_});
        cmbTratamento->addItem(QString(), 0);
        while (q.next())
            cmbTratamento->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        QSqlQuery t = db_.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL, PLACA FROM NF_TRANSP"
                               " WHERE COD_EMP = ? ORDER BY RAZAO_SOCIAL"_s +
                                   db::textCollationClause(db_.engine()),
                               {company_});
        cmbTransportadora->addItem(QString(), 0);
        while (t.next())
            cmbTransportadora->addItem(t.value(1).toString().trimmed() + u" - "_s +
                                           t.value(2).toString().trimmed(),
                                       t.value(0).toInt());
    }
    const bool tratamentoDoUsuario = par_.origemCfopNf != u"M"_s;
    lblTratamento->setVisible(tratamentoDoUsuario);
    cmbTratamento->setVisible(tratamentoDoUsuario);
    edtCfop->setVisible(tratamentoDoUsuario);
}

void TfrmGerAutNF::ligaAcoes()
{
    connect(cmbTratamento, &QComboBox::currentIndexChanged, this, [this] {
        edtCfop->setText(db_.scalar(u"SELECT COD_FISCAL FROM NF_TRAT_FISC WHERE COD_EMP = ?"
                                    " AND COD_TRAT_FISC = ?"_s,
                                    {company_, cmbTratamento->currentData().toInt()})
                             .toString()
                             .trimmed());
    });
    connect(cmbTransportadora, &QComboBox::currentIndexChanged, this,
            [this] { mostraTransportadora(); });
    const auto ligar = [this](QPushButton *b, void (TfrmGerAutNF::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    ligar(btnPesquisar, &TfrmGerAutNF::btnPesquisarClick);
    ligar(btnAdicionar, &TfrmGerAutNF::btnAdicionarClick);
    ligar(btnRetirar, &TfrmGerAutNF::btnRetirarClick);
    ligar(btnIncluiTodos, &TfrmGerAutNF::btnIncluiTodosClick);
    ligar(btnRetiraTodos, &TfrmGerAutNF::btnRetiraTodosClick);
    ligar(btnGerar, &TfrmGerAutNF::btnGerarClick);
    connect(chkSemFrete, &QCheckBox::clicked, this, [this] { chkSemFreteClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // F1 and "Ajuda" open the routine's help, as every routine window does.
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    connect(btnConsTransp, &QPushButton::clicked, this, [this] {
        auto *c = new TfrmConsTransp(db_, company_, this);
        c->move(30, 30);
        const auto poeTransportadora = [this](int codigo) {
            const int i = cmbTransportadora->findData(codigo);
            if (i >= 0)
                cmbTransportadora->setCurrentIndex(i);
        };
        connect(c, &TfrmConsTransp::transportadoraEscolhida, this, poeTransportadora);
        connect(c, &TfrmConsTransp::transportadoraAtual, this, poeTransportadora);
        c->show();
    });
}

TfrmGerAutNF::~TfrmGerAutNF()
{
    ui::retiraInstanciaUnica(u"TfrmGerAutNF"_s, this);
}

void TfrmGerAutNF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    dtpSaida->setDate(QDate::currentDate());
    dtpInicial->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    const app::LookupScope scope = app::lookupScope(db_, company_, usuarioAtual().userCode);
    PreencheComboFiliais(db_, scope, true, cmbFilialPedido);
    if (cmbFilialPedido->count() == 0 || !cmbFilialPedido->itemText(0).startsWith(u"000"_s))
        cmbFilialPedido->insertItem(0, u"000-TODAS"_s, 0);
    cmbFilialPedido->setCurrentIndex(0);
    const bool combo = !par_.segrega();
    lblFilialNF->setVisible(combo);
    cmbFilialNF->setVisible(combo);
    if (combo) {
        PreencheComboFiliais(db_, scope, false, cmbFilialNF);
        if (cmbFilialNF->count() > 0)
            cmbFilialNF->setCurrentIndex(0);
    }
    grdPedidos->setColumnHidden(7, !par_.segrega());
    grdGerar->setColumnHidden(8, !par_.segrega());
}

void TfrmGerAutNF::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

int TfrmGerAutNF::filialDoCombo(const QComboBox *combo) const
{
    if (!combo->isVisible() && combo == cmbFilialNF && par_.segrega())
        return 0;
    if (combo->currentIndex() < 0)
        return 0;
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TfrmGerAutNF::mostraTransportadora()
{
    QSqlQuery q = db_.exec(u"SELECT PLACA, UF_PLACA, CNPJ FROM NF_TRANSP WHERE COD_EMP = ?"
                           " AND COD_TRANSP = ?"_s,
                           {company_, cmbTransportadora->currentData().toInt()});
    const bool achou = q.next();
    edtPlaca->setText(achou ? q.value(0).toString().trimmed() : QString());
    edtUfTransp->setText(achou ? q.value(1).toString().trimmed() : QString());
    edtCnpjTransp->setText(achou ? q.value(2).toString().trimmed() : QString());
}

void TfrmGerAutNF::ordena()
{
    const auto chave = [this](const PedidoEncontradoNF &p) {
        return porSequencia_ ? std::make_pair(p.seq.value_or(0), p.codPed)
                             : std::make_pair(0, p.codPed);
    };
    std::stable_sort(encontrados_.begin(), encontrados_.end(),
                     [&](const auto &a, const auto &b) { return chave(a) < chave(b); });
    std::stable_sort(aGerar_.begin(), aGerar_.end(), [&](const auto &a, const auto &b) {
        return chave(a.pedido) < chave(b.pedido);
    });
}

void TfrmGerAutNF::montaGrades()
{
    ordena();
    const auto linha = [&](QTableWidget *g, int r, const PedidoEncontradoNF &p) {
        g->setItem(r, 0, celula(p.seq ? QString::number(*p.seq) : QString(), true));
        g->setItem(r, 1, celula(QString::number(p.codPed), true));
        g->setItem(r, 2, celula(QString::number(p.codCli), true));
        g->setItem(r, 3, celula(p.nomeFantasia.trimmed()));
        g->setItem(r, 4, celula(p.data.date().toString(u"dd/MM/yyyy"_s)));
        g->setItem(r, 5, celula(formatFloat(p.vlrPedido, 2), true));
        g->setItem(r, 6, celula(QString::number(p.filial), true));
    };
    grdPedidos->setRowCount(int(encontrados_.size()));
    for (int r = 0; r < int(encontrados_.size()); ++r) {
        const PedidoEncontradoNF &p = encontrados_[std::size_t(r)];
        linha(grdPedidos, r, p);
        grdPedidos->setItem(r, 7, celula(QString::number(p.filialNF), true));
        grdPedidos->setItem(r, 8, celula(p.cidade.trimmed()));
        grdPedidos->setItem(r, 9, celula(p.estado.trimmed()));
        grdPedidos->setItem(r, 10, celula(apelidoMovto(db_, company_, p.tipoMovto)));
    }
    grdGerar->setRowCount(int(aGerar_.size()));
    for (int r = 0; r < int(aGerar_.size()); ++r) {
        const PedidoGerarNF &p = aGerar_[std::size_t(r)];
        linha(grdGerar, r, p.pedido);
        grdGerar->setItem(r, 7, celula(QString::number(p.filialNF), true));
        auto *total = celula(QString());
        total->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        total->setCheckState(p.tipoInt == 0 ? Qt::Checked : Qt::Unchecked);
        grdGerar->setItem(r, 8, total);
        grdGerar->setItem(r, 9, celula(apelidoMovto(db_, company_, p.pedido.tipoMovto)));
    }
    for (QTableWidget *g : {grdPedidos, grdGerar}) {
        g->resizeColumnsToContents();
        g->setColumnWidth(3, std::max(g->columnWidth(3), 260));
    }
    if (!encontrados_.empty() && grdPedidos->currentRow() < 0)
        grdPedidos->setCurrentCell(0, 1);
    if (!aGerar_.empty() && grdGerar->currentRow() < 0)
        grdGerar->setCurrentCell(0, 1);
}

void TfrmGerAutNF::btnPesquisarClick()
{
    encontrados_.clear();
    aGerar_.clear();
    dtpSaida->setDate(QDate::currentDate());
    if (pgcPesquisa->currentIndex() == 0) {
        if (!dtpInicial->date().isValid()) {
            MensagemSistema(u"Informe a Data Inicial"_s, u"I"_s);
            dtpInicial->setFocus();
        } else if (!dtpFinal->date().isValid()) {
            MensagemSistema(u"Informe a Data Final"_s, u"I"_s);
            dtpFinal->setFocus();
        } else if (dtpFinal->date() < dtpInicial->date()) {
            MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
            dtpInicial->setFocus();
        } else {
            lblStatus->setText(u"Aguarde, consultando pedidos..."_s);
            encontrados_ = PesquisaPedidosPeriodo(db_, company_, par_, dtpInicial->date(),
                                                  dtpFinal->date(),
                                                  filialDoCombo(cmbFilialPedido), nomeUsuarioAtual());
            lblStatus->clear();
        }
    }
    montaGrades();
}

void TfrmGerAutNF::CarregaPedidosLote(const db::RowSet &pedidos)
{
    for (PedidoEncontradoNF &p : invoicing::CarregaPedidosLote(db_, company_, par_, pedidos))
        encontrados_.push_back(std::move(p));
    montaGrades();
}

void TfrmGerAutNF::ModoLote(int codLote)
{
    porSequencia_ = true;
    btnPesquisar->setEnabled(false);
    pgcPesquisa->setCurrentIndex(1);
    pgcPesquisa->setTabText(1, u"Lote de Digitação"_s);
    lblNumero->setText(u"Lote"_s);
    edtNumero->setText(QString::number(codLote));
    pgcPesquisa->setEnabled(false);
    montaGrades();
}

void TfrmGerAutNF::ModoDiretoLote()
{
    btnRetirar->setVisible(false);
    btnRetiraTodos->setVisible(false);
    lblFilialNF->setVisible(false);
    cmbFilialNF->setVisible(false);
    btnIncluiTodosClick();
}

bool TfrmGerAutNF::adicionaAtual(bool &parar, bool *jaEmitida)
{
    parar = false;
    const int r = grdPedidos->currentRow();
    if (r < 0 || r >= int(encontrados_.size()))
        return false;
    // The row shown is the sorted list's.
    PedidoEncontradoNF p = encontrados_[std::size_t(r)];
    int tratamento = cmbTratamento->currentData().toInt();
    PedidoGerarNF g;
    bool negada = false;
    const int filialNF = cmbFilialNF->isVisible() || !par_.segrega()
                             ? filialDoCombo(cmbFilialNF)
                             : 0;
    MensagemEmissaoNF recusa;
    const auto confirma = [](const QString &pergunta) {
        return ConfirmacaoSistema(pergunta, u"S"_s);
    };
    if (!IncluiPedidoGeracaoNF(db_, company_, par_, p, filialNF, tratamento, g, negada, confirma,
                               recusa, jaEmitida)) {
        if (recusa)
            MensagemSistema(recusa.texto, recusa.tipo);
        parar = negada;
        return false;
    }
    if (par_.origemCfopNf == u"M"_s) {
        const int i = cmbTratamento->findData(tratamento);
        if (i >= 0)
            cmbTratamento->setCurrentIndex(i);
    }
    // Only the TipoInt column may be changed before the run.
    aGerar_.push_back(g);
    encontrados_.erase(encontrados_.begin() + r);
    return true;
}

void TfrmGerAutNF::btnAdicionarClick()
{
    bool parar = false;
    bool jaEmitida = false;
    // Pressed by the user: an order invoiced meanwhile means the lists are stale.
    const bool comFoco = focusWidget() == btnAdicionar;
    if (!adicionaAtual(parar, &jaEmitida) && jaEmitida && comFoco && btnPesquisar->isEnabled()) {
        btnPesquisarClick();
        return;
    }
    montaGrades();
}

void TfrmGerAutNF::btnRetirarClick()
{
    const int r = grdGerar->currentRow();
    if (r < 0 || r >= int(aGerar_.size()))
        return;
    encontrados_.push_back(RetiraPedidoGeracaoNF(aGerar_[std::size_t(r)]));
    aGerar_.erase(aGerar_.begin() + r);
    montaGrades();
}

void TfrmGerAutNF::btnIncluiTodosClick()
{
    montaGrades();
    int r = 0;
    while (r < int(encontrados_.size())) {
        grdPedidos->setCurrentCell(r, 1);
        bool parar = false;
        if (!adicionaAtual(parar)) {
            if (parar)
                break;
            ++r; // refused: stays, the next one is tried
        }
    }
    montaGrades();
}

void TfrmGerAutNF::btnRetiraTodosClick()
{
    for (const PedidoGerarNF &g : aGerar_)
        encontrados_.push_back(RetiraPedidoGeracaoNF(g));
    aGerar_.clear();
    montaGrades();
}

void TfrmGerAutNF::chkSemFreteClick()
{
    const bool sem = chkSemFrete->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cmbFrete, cmbTransportadora, btnConsTransp,
                                                       edtPlaca, edtUfTransp, edtCnpjTransp})
        w->setEnabled(!sem);
    if (sem) {
        cmbTransportadora->setCurrentIndex(0);
        cmbFrete->setCurrentIndex(-1);
        edtPlaca->clear();
        edtUfTransp->clear();
        edtCnpjTransp->clear();
    } else {
        cmbTransportadora->setCurrentIndex(0);
        cmbFrete->setCurrentIndex(0);
    }
}

void TfrmGerAutNF::btnGerarClick()
{
    // The user may have changed "Total (X) Cópia (  )".
    for (int r = 0; r < grdGerar->rowCount() && r < int(aGerar_.size()); ++r)
        if (QTableWidgetItem *i = grdGerar->item(r, 8))
            aGerar_[std::size_t(r)].tipoInt = i->checkState() == Qt::Checked ? 0 : 1;
    DadosEmissaoNF d;
    d.dataSaida = dtpSaida->date();
    const QString hora = edtHoraSaida->text();
    d.horaSaida = hora.trimmed() == u":"_s ? QString() : hora;
    d.semFrete = chkSemFrete->isChecked();
    d.modalidadeFrete = cmbFrete->currentIndex() < 0 ? QString() : cmbFrete->currentData().toString();
    d.codTransp = cmbTransportadora->currentData().toInt();
    d.especie = edtEspecie->text().trimmed();
    d.quantidade = edtQuantidade->text().trimmed().isEmpty()
                       ? 0
                       : TextoParaValor(edtQuantidade->text());
    d.observacoes = mmoObs->toPlainText().trimmed();
    d.alterarVolumes = chkAlterarVolumes->isChecked();
    d.filialCombo = par_.segrega() ? 0 : filialDoCombo(cmbFilialNF);
    d.tratamento = cmbTratamento->currentData().toInt();
    d.usuario = nomeUsuarioAtual();
    if (const MensagemEmissaoNF recusa = ValidaEmissaoNF(db_, company_, par_, aGerar_, d)) {
        MensagemSistema(recusa.texto, recusa.tipo);
        if (!HoraSaidaValida(d.horaSaida))
            edtHoraSaida->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja gerar Nota Fiscal?"_s, u"S"_s))
        return;

    QProgressDialog progresso(u"Aguarde, gerando a(s) NFs"_s, u"Cancelar"_s, 0,
                              int(aGerar_.size()), this);
    progresso.setWindowTitle(windowTitle());
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(0);
    ResultadoEmissaoNF r;
    try {
        r = ExecutaEmissaoNF(db_, company_, par_, aGerar_, d, [&](int i, int codPed) {
            progresso.setValue(i);
            const QString texto = u"Aguarde, gerando a(s) NFs ("_s + QString::number(codPed) + u")"_s;
            progresso.setLabelText(texto);
            lblStatus->setText(texto);
            QApplication::processEvents();
            return !progresso.wasCanceled();
        });
    } catch (...) {
        lblStatus->clear();
        throw;
    }
    progresso.setValue(int(aGerar_.size()));
    lblStatus->clear();
    for (const MensagemEmissaoNF &m : std::as_const(r.mensagens))
        MensagemSistema(m.texto, m.tipo);
    // A cancelled run keeps its list: another run skips what this one invoiced.
    if (r.cancelado)
        return;
    aGerar_.clear();
    montaGrades();
    // Success is said only when every order got its invoice; otherwise each order left
    // without one says why.
    if (r.motivos.isEmpty() && !r.geradas.empty())
        MensagemSistema(u"Processo de Geração Automática de Notas Fiscais concluída"_s, u"I"_s);
    else if (r.geradas.empty())
        MensagemSistema(u"Processo de Geração Automática de Notas Fiscais concluído sem gerar "
                        "nenhuma nota fiscal!\n"_s +
                            r.motivos.join(u'\n'),
                        u"E"_s);
    else
        MensagemSistema(u"Processo de Geração Automática de Notas Fiscais concluído com falhas! "
                        "Notas fiscais geradas: %1.\n"_s.arg(r.geradas.size()) +
                            r.motivos.join(u'\n'),
                        u"E"_s);
    if (btnPesquisar->isEnabled())
        btnPesquisarClick();
}

} // namespace tarvo::invoicing
