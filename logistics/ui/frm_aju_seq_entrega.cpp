#include "logistics/ui/frm_aju_seq_entrega.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/colunas_fixas.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/mapa_composicao3.h"
#include "sales/ui/f_con_cliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

struct Coluna {
    const char *campo;
    const char *titulo;
};

const QList<Coluna> colunasLista = {
    {"COD_CLI", "Cód. Cli."},
    {"RAZAO_SOCIAL", "Razão Social"},
    {"NOME_FANTASIA", "Nome Fantasia"},
    {"SEQ_ENTREGA", "Seq."},
    {"ENDERECO", "Endereço"},
    {"NUMERO", "Número"},
    {"CEP", "CEP"},
    {"BAIRRO", "Bairro"},
    {"CIDADE", "Cidade"},
    {"UF", "UF"},
    {"HORARIO_ENTREGA_1", "Intervalo 1 - De"},
    {"HORARIO_ENTREGA_2", "Intervalo 1 - Até"},
    {"HORARIO_ENTREGA_3", "Intervalo 2 - De"},
    {"HORARIO_ENTREGA_4", "Intervalo 2 - Até"},
    {"DADOS_ENTREGA", "Dados Adicionais de Entrega"},
    {"VENDEDOR1", "Vendedor 1"},
    {"VENDEDOR2", "Vendedor 2"},
    {"VENDEDOR3", "Vendedor 3"},
    {"ATIVO", "Ativo"},
};
constexpr int colunaSeq = 3;
constexpr int primeiraHora = 10;
constexpr int colunaDados = 14;

const QList<Coluna> colunasSemItinerario = {
    {"SEQ_ENTREGA", "Seq."},
    {"COD_CLI", "Cód. Cli."},
    {"RAZAO_SOCIAL", "Razão Social"},
    {"NOME_FANTASIA", "Nome Fantasia"},
    {"ITNDES", "Itinerário"},
    {"ENDERECO", "Endereço"},
    {"NUMERO", "Número"},
    {"CEP", "CEP"},
    {"BAIRRO", "Bairro"},
    {"CIDADE", "Cidade"},
    {"UF", "UF"},
    {"VENDEDOR1", "Vendedor 1"},
    {"VENDEDOR2", "Vendedor 2"},
    {"VENDEDOR3", "Vendedor 3"},
    {"DADOS_ENTREGA", "Dados da Entrega"},
    {"HORARIO_ENTREGA_1", "Intervalo 1 - De"},
    {"HORARIO_ENTREGA_2", "Intervalo 1 - Até"},
    {"HORARIO_ENTREGA_3", "Intervalo 2 - De"},
    {"HORARIO_ENTREGA_4", "Intervalo 2 - Até"},
    {"ATIVO", "Ativo"},
};

QTableWidget *novaGrade(QWidget *pai, const QString &nome, const QList<Coluna> &colunas)
{
    auto *g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(nome);
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::applyGridDefaults(g);
    g->verticalHeader()->setVisible(false);
    // Sorted on the workstation by a click on a column title; the list's own order otherwise.
    g->horizontalHeader()->setSectionsClickable(true);
    QObject::connect(g->horizontalHeader(), &QHeaderView::sectionClicked, g, [g](int coluna) {
        QHeaderView *h = g->horizontalHeader();
        const Qt::SortOrder ordem = h->isSortIndicatorShown() &&
                                            h->sortIndicatorSection() == coluna &&
                                            h->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        h->setSortIndicatorShown(true);
        h->setSortIndicator(coluna, ordem);
        g->sortItems(coluna, ordem);
    });
    return g;
}

void preencheLinhas(QTableWidget *g, const db::RowSet &rows, const QList<Coluna> &colunas,
                    const std::function<bool(int coluna)> &editavel)
{
    g->horizontalHeader()->setSortIndicatorShown(false);
    g->setRowCount(0);
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            auto *item = new QTableWidgetItem;
            const QVariant v = rows.value(r, QString::fromLatin1(colunas[c].campo));
            if (v.isNull())
                item->setText(QString());
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                item->setData(Qt::DisplayRole, v.toInt());
            else
                item->setText(v.toString().trimmed());
            if (!editavel || !editavel(c))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setData(Qt::UserRole, r);
            g->setItem(r, c, item);
        }
}

// The hour cells edit through the mask "99:99"; the delivery data in upper case, 25 at most.
class EditorEntrega : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *e = new QLineEdit(parent);
        if (index.column() == colunaDados) {
            e->setMaxLength(25);
            connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            });
        } else {
            e->setInputMask(u"99:99;_"_s);
        }
        return e;
    }
};

int tipoExibicaoUsuario(db::Database &db)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return db
        .scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                {db::currentCompany(), user.userCode})
        .toInt();
}

} // namespace

TfrmAjuSeqEntrega::TfrmAjuSeqEntrega(QWidget *parent)
    : TfrmAjuSeqEntrega(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAjuSeqEntrega::TfrmAjuSeqEntrega(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmAjuSeqEntrega"_s);
    setWindowTitle(u":: Ajuste de Sequência de Entrega - Itinerário Primário ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *grpFiltro = new QGroupBox(u"Itinerário Primário"_s, this);
    auto *filtro = new QHBoxLayout(grpFiltro);
    cboItinerario = new QComboBox(grpFiltro);
    cboItinerario->setObjectName(u"cboItinerario"_s);
    cboItinerario->setMinimumWidth(300);
    chkAtivos = new QCheckBox(u"Somente clientes Ativos"_s, grpFiltro);
    chkAtivos->setObjectName(u"chkAtivos"_s);
    chkAtivos->setChecked(true);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, grpFiltro);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    filtro->addWidget(cboItinerario);
    filtro->addWidget(chkAtivos);
    filtro->addWidget(btnPesquisar);
    filtro->addStretch(1);
    layout->addWidget(grpFiltro);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    tbsDados = criaPaginaDados();
    tbsMapa = criaPaginaMapa();
    pgcPrincipal->addTab(tbsDados, u"  ...Dados...  "_s);
    pgcPrincipal->addTab(tbsMapa, u"  ...Mapa...  "_s);
    layout->addWidget(pgcPrincipal, 1);

    auto *rodape = new QHBoxLayout;
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    rodape->addStretch(1);
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    escolheCliente = [this] {
        sales::TF_conCliente consulta(db_, this);
        consulta.exec();
        return consulta.CodCli();
    };
    navegador = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    mostraDialogo = [](QDialog &d) { d.exec(); };
    liga();

    itinerarios_ = ConsultaItinerariosSequencia(db_);
    for (int r = 0; r < itinerarios_.size(); ++r)
        cboItinerario->addItem(itinerarios_.value(r, u"ITNDES"_s).toString().trimmed(),
                               itinerarios_.value(r, u"ITNCOD"_s));
    cboItinerario->setCurrentIndex(-1);
    pgcPrincipal->setCurrentWidget(tbsDados);
}

TfrmAjuSeqEntrega::~TfrmAjuSeqEntrega()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmAjuSeqEntrega::criaPaginaDados()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(u"Clientes Roteirizados"_s, pagina));
    dbgClientes = novaGrade(pagina, u"dbgClientes"_s, colunasLista);
    dbgClientes->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    dbgClientes->setItemDelegate(new EditorEntrega(dbgClientes));
    // Code and names stay in sight while the hours and delivery data are keyed further right.
    ui::FixaPrimeirasColunas(dbgClientes, 3);
    layout->addWidget(dbgClientes, 1);

    auto *baixo = new QHBoxLayout;
    auto *grpSeq = new QGroupBox(u"Ajustar Seq.Prim."_s, pagina);
    auto *seq = new QVBoxLayout(grpSeq);
    btnAbaixo = new QPushButton(u"Abaixo"_s, grpSeq);
    btnAbaixo->setObjectName(u"btnAbaixo"_s);
    btnAcima = new QPushButton(u"Acima"_s, grpSeq);
    btnAcima->setObjectName(u"btnAcima"_s);
    seq->addWidget(btnAbaixo);
    seq->addWidget(btnAcima);
    baixo->addWidget(grpSeq);

    auto *cliente = new QGridLayout;
    cliente->addWidget(new QLabel(u"Cliente"_s, pagina), 0, 0);
    edtCliente = new QLineEdit(pagina);
    edtCliente->setObjectName(u"edtCliente"_s);
    edtCliente->setReadOnly(true);
    edtCliente->setMaximumWidth(80);
    btnPesqCliente = new QPushButton(u"Pesquisar"_s, pagina);
    btnPesqCliente->setObjectName(u"btnPesqCliente"_s);
    edtNomeCliente = new QLineEdit(pagina);
    edtNomeCliente->setObjectName(u"edtNomeCliente"_s);
    edtNomeCliente->setReadOnly(true);
    cliente->addWidget(edtCliente, 0, 1);
    cliente->addWidget(btnPesqCliente, 0, 2);
    cliente->addWidget(edtNomeCliente, 0, 3, 1, 2);
    btnAdicionar = new QPushButton(u"&Adicionar"_s, pagina);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnMover = new QPushButton(u"&Mover"_s, pagina);
    btnMover->setObjectName(u"btnMover"_s);
    btnNaoRoteirizados = new QPushButton(u"Clientes Não Roteirizados"_s, pagina);
    btnNaoRoteirizados->setObjectName(u"btnNaoRoteirizados"_s);
    btnOrdenar = new QPushButton(u"Ordenar sequência"_s, pagina);
    btnOrdenar->setObjectName(u"btnOrdenar"_s);
    btnSequenciar = new QPushButton(u"Sequenciar"_s, pagina);
    btnSequenciar->setObjectName(u"btnSequenciar"_s);
    cliente->addWidget(btnAdicionar, 1, 1);
    cliente->addWidget(btnMover, 1, 2);
    cliente->addWidget(btnNaoRoteirizados, 2, 1, 1, 2);
    cliente->addWidget(btnOrdenar, 2, 3);
    cliente->addWidget(btnSequenciar, 2, 4);
    baixo->addLayout(cliente, 1);

    mnuOrdenar = new QMenu(btnOrdenar);
    mnuOrdenar->setObjectName(u"mnuOrdenar"_s);
    const QStringList entradas{u"Cidade + CEP "_s, u"Cidade + Bairro"_s, u"CEP"_s, u"Cidade"_s};
    for (int i = 0; i < entradas.size(); ++i)
        connect(mnuOrdenar->addAction(entradas[i]), &QAction::triggered, this,
                [this, i] { ui::guarded([this, i] { OrdenaSequencia(i + 1); }); });

    auto *grpTotais = new QGroupBox(u"Totalizadores"_s, pagina);
    auto *totais = new QGridLayout(grpTotais);
    lblRoteirizados = new QLabel(grpTotais);
    lblAtivos = new QLabel(grpTotais);
    lblInativos = new QLabel(grpTotais);
    lblPercentual = new QLabel(grpTotais);
    lblPercentual->setObjectName(u"lblPercentual"_s);
    lblRoteirizados->setObjectName(u"lblRoteirizados"_s);
    totais->addWidget(new QLabel(u"Clientes Roteirizados:"_s, grpTotais), 0, 0);
    totais->addWidget(lblRoteirizados, 0, 1);
    totais->addWidget(new QLabel(u"Ativos:"_s, grpTotais), 1, 0);
    totais->addWidget(lblAtivos, 1, 1);
    totais->addWidget(new QLabel(u"Inativos:"_s, grpTotais), 2, 0);
    totais->addWidget(lblInativos, 2, 1);
    totais->addWidget(new QLabel(u"Perc. Sobre Total:"_s, grpTotais), 0, 2);
    totais->addWidget(lblPercentual, 0, 3);
    totais->addWidget(new QLabel(u"de Clientes Ativos"_s, grpTotais), 1, 2);
    baixo->addWidget(grpTotais);
    layout->addLayout(baixo);
    return pagina;
}

QWidget *TfrmAjuSeqEntrega::criaPaginaMapa()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QVBoxLayout(pagina);
    lblMapa = new QLabel(pagina);
    lblMapa->setObjectName(u"lblMapa"_s);
    lblMapa->setWordWrap(true);
    layout->addWidget(lblMapa);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    btnDemonstrarMapa = new QPushButton(u"Demonstrar no Mapa"_s, pagina);
    btnDemonstrarMapa->setObjectName(u"btnDemonstrarMapa"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnDemonstrarMapa);
    layout->addLayout(botoes);
    return pagina;
}

void TfrmAjuSeqEntrega::liga()
{
    const auto liga = [this](QPushButton *b, void (TfrmAjuSeqEntrega::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnPesquisar, &TfrmAjuSeqEntrega::btnPesquisarClick);
    liga(btnAbaixo, &TfrmAjuSeqEntrega::btnAbaixoClick);
    liga(btnAcima, &TfrmAjuSeqEntrega::btnAcimaClick);
    liga(btnSequenciar, &TfrmAjuSeqEntrega::btnSequenciarClick);
    liga(btnPesqCliente, &TfrmAjuSeqEntrega::btnPesqClienteClick);
    liga(btnAdicionar, &TfrmAjuSeqEntrega::btnAdicionarClick);
    liga(btnMover, &TfrmAjuSeqEntrega::btnMoverClick);
    liga(btnNaoRoteirizados, &TfrmAjuSeqEntrega::btnNaoRoteirizadosClick);
    liga(btnDemonstrarMapa, &TfrmAjuSeqEntrega::btnDemonstrarMapaClick);
    connect(btnOrdenar, &QPushButton::clicked, this, [this] {
        if (!lista_.isEmpty())
            mnuOrdenar->popup(btnOrdenar->mapToGlobal(QPoint(0, 25)));
    });
    btnOrdenar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnOrdenar, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!lista_.isEmpty())
            mnuOrdenar->popup(btnOrdenar->mapToGlobal(p));
    });
    connect(dbgClientes, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { ui::guarded([this, item] { gravaLinha(item); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

QString TfrmAjuSeqEntrega::descricaoItinerario() const
{
    for (int r = 0; r < itinerarios_.size(); ++r)
        if (itinerarios_.value(r, u"ITNCOD"_s).toInt() == itnCod_)
            return itinerarios_.value(r, u"ITNDES"_s).toString().trimmed();
    return QString();
}

QList<int> TfrmAjuSeqEntrega::clientesDaLista() const
{
    // In the grid's order, which the user may have sorted by a column title.
    QList<int> codigos;
    for (int r = 0; r < dbgClientes->rowCount(); ++r)
        codigos << dbgClientes->item(r, 0)->data(Qt::DisplayRole).toInt();
    return codigos;
}

void TfrmAjuSeqEntrega::preencheGrade(int codCli)
{
    preenchendo_ = true;
    preencheLinhas(dbgClientes, lista_, colunasLista,
                   [](int c) { return c >= primeiraHora && c <= colunaDados; });
    for (int r = 0; r < dbgClientes->rowCount(); ++r)
        if (QTableWidgetItem *i = dbgClientes->item(r, colunaSeq)) {
            i->setBackground(QColor(Qt::cyan));
            i->setForeground(QColor(Qt::black));
        }
    preenchendo_ = false;
    int atual = dbgClientes->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < dbgClientes->rowCount(); ++r)
        if (dbgClientes->item(r, 0)->data(Qt::DisplayRole).toInt() == codCli)
            atual = r;
    if (atual >= 0)
        dbgClientes->selectRow(atual);
}

void TfrmAjuSeqEntrega::AbreLista(int tipoOrder, int codCli)
{
    ParametrosAjuSeqItn p;
    p.codEmp = db::currentCompany();
    p.itnCod = itnCod_;
    p.tipoOrder = tipoOrder;
    p.ativos = chkAtivos->isChecked();
    lista_ = ConsultaAjuSeqItn(db_, p);
    preencheGrade(codCli);
    const TotaisItinerario t = ConsultaTotaisItinerario(db_, itnCod_);
    lblRoteirizados->setText(QString::number(t.roteirizados));
    lblAtivos->setText(QString::number(t.ativos));
    lblInativos->setText(QString::number(t.inativos));
    lblPercentual->setText(t.percentual);
    lblMapa->clear();
}

void TfrmAjuSeqEntrega::btnPesquisarClick()
{
    if (cboItinerario->currentIndex() < 0)
        return;
    pgcPrincipal->setCurrentWidget(tbsDados);
    itnCod_ = cboItinerario->currentData().toInt();
    MarcaClientesSemSequencia(db_, itnCod_, ItinerarioCliente::Primario);
    AbreLista(0);
    if (lista_.isEmpty())
        MensagemSistema(u"Não existem clientes relacionados com este itinerário"_s, u"I"_s);
}

void TfrmAjuSeqEntrega::move(int passo)
{
    const int r = dbgClientes->currentRow();
    const int vizinho = r + passo;
    if (itnCod_ == 0 || r < 0 || vizinho < 0 || vizinho >= dbgClientes->rowCount())
        return;
    const int codCli = dbgClientes->item(r, 0)->data(Qt::DisplayRole).toInt();
    TrocaSequenciaClientes(db_, itnCod_, codCli,
                           dbgClientes->item(vizinho, 0)->data(Qt::DisplayRole).toInt(),
                           ItinerarioCliente::Primario);
    AbreLista(0, codCli);
}

void TfrmAjuSeqEntrega::btnAbaixoClick()
{
    move(1);
}

void TfrmAjuSeqEntrega::btnAcimaClick()
{
    move(-1);
}

void TfrmAjuSeqEntrega::btnSequenciarClick()
{
    if (itnCod_ == 0 || lista_.isEmpty()) {
        lblMapa->clear();
        MensagemSistema(u"Não existem informações para sequenciamento!"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma sequenciamento automático?"_s, u"N"_s))
        return;
    SequenciaClientes(db_, itnCod_, clientesDaLista(), ItinerarioCliente::Primario);
    AbreLista(0);
    MensagemSistema(u"Sequenciamento automático realizado com sucesso!"_s, u"I"_s);
}

void TfrmAjuSeqEntrega::OrdenaSequencia(int tipoOrder)
{
    if (itnCod_ == 0 || lista_.isEmpty())
        return;
    static const QStringList nomes{u"Cidade e CEP"_s, u"Cidade e Bairro"_s, u"CEP"_s, u"Cidade"_s};
    if (tipoOrder < 1 || tipoOrder > 4 ||
        !ConfirmacaoSistema(u"Confirma alteração da sequência de entrega atual,\npara sequência"
                            " por %1?"_s.arg(nomes[tipoOrder - 1]),
                            u"N"_s))
        return;
    AbreLista(tipoOrder);
    SequenciaClientes(db_, itnCod_, clientesDaLista(), ItinerarioCliente::Primario);
    AbreLista(0);
}

void TfrmAjuSeqEntrega::limpaCliente()
{
    codCli_ = 0;
    edtCliente->clear();
    edtNomeCliente->clear();
}

void TfrmAjuSeqEntrega::btnPesqClienteClick()
{
    const int cod = escolheCliente ? escolheCliente() : 0;
    limpaCliente();
    if (cod == 0)
        return;
    const db::RowSet c = ConsultaItinerariosCliente(db_, cod);
    if (c.isEmpty())
        return;
    codCli_ = cod;
    edtCliente->setText(QString::number(cod));
    edtNomeCliente->setText(c.value(0, u"NOME_FANTASIA"_s).toString().trimmed());
}

void TfrmAjuSeqEntrega::btnAdicionarClick()
{
    if (itnCod_ == 0 || codCli_ == 0)
        return;
    const ResultadoAdicaoItinerario r =
        AdicionaClienteItinerario(db_, itnCod_, codCli_, ItinerarioCliente::Primario);
    if (!r.adicionado) {
        if (r.jaNoItinerario)
            limpaCliente();
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    AbreLista(0, codCli_);
}

void TfrmAjuSeqEntrega::btnMoverClick()
{
    if (itnCod_ == 0 || codCli_ == 0)
        return;
    const db::RowSet c = ConsultaItinerariosCliente(db_, codCli_);
    if (c.isEmpty() || c.value(0, u"ITNCOD"_s).isNull() ||
        c.value(0, u"ITNCOD"_s).toInt() != itnCod_) {
        MensagemSistema(u"Itinerário não está vinculado à esse cliente!"_s, u"I"_s);
        return;
    }
    TfrmMovCliItn dialogo(
        db_, ItinerarioCliente::Primario, codCli_, edtNomeCliente->text(), itnCod_, itinerarios_,
        [this] { AbreLista(0); }, this);
    mostraDialogo(dialogo);
}

void TfrmAjuSeqEntrega::btnNaoRoteirizadosClick()
{
    if (itnCod_ == 0 || lista_.isEmpty())
        return;
    TfrmConsCliSemItinerario dialogo(db_, *this, this);
    mostraDialogo(dialogo);
}

void TfrmAjuSeqEntrega::btnDemonstrarMapaClick()
{
    if (pgcPrincipal->currentWidget() != tbsMapa || itnCod_ == 0 || lista_.isEmpty())
        return;
    lblMapa->clear();
    QList<PedidoMapaCompo3> clientes = PontosMapaDaLista(lista_, false);
    const MapaCompo3 mapa = DemonstraMapaCompo3(
        db_, db::currentCompany(), clientes, QString::number(tipoExibicaoUsuario(db_)),
        descricaoItinerario(), navegador);
    for (const MensagemMapaCompo3 &m : mapa.mensagens)
        MensagemSistema(m.texto, m.tipo);
    if (mapa.geocodificacao.gravados > 0)
        AbreLista(0); // the stored positions, the first row current
    if (mapa.desenhado)
        lblMapa->setText(mapa.legenda);
}

void TfrmAjuSeqEntrega::gravaLinha(QTableWidgetItem *item)
{
    if (preenchendo_ || !item || item->column() < primeiraHora || item->column() > colunaDados)
        return;
    const int r = item->row();
    const int linha = item->data(Qt::UserRole).toInt();
    std::array<QVariant, 4> horas;
    for (int h = 0; h < 4; ++h)
        horas[h] = dbgClientes->item(r, primeiraHora + h)->text();
    const QVariant dados = dbgClientes->item(r, colunaDados)->text();
    const int codCli = dbgClientes->item(r, 0)->data(Qt::DisplayRole).toInt();
    try {
        GravaDadosEntregaCliente(db_, codCli, horas, dados);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        // The typed value stays in the cell, open again, until it is mended.
        QTimer::singleShot(0, dbgClientes, [g = dbgClientes, item] { g->editItem(item); });
        return;
    }
    NormalizaHorariosEntrega(horas);
    preenchendo_ = true;
    for (int h = 0; h < 4; ++h) {
        lista_.rows[linha][lista_.requireColumn(u"HORARIO_ENTREGA_%1"_s.arg(h + 1))] = horas[h];
        dbgClientes->item(r, primeiraHora + h)->setText(horas[h].toString());
    }
    const QString dadosGravados = dados.toString().toUpper();
    lista_.rows[linha][lista_.requireColumn(u"DADOS_ENTREGA"_s)] = dadosGravados;
    dbgClientes->item(r, colunaDados)->setText(dadosGravados);
    preenchendo_ = false;
}

// The movement dialogs.

TfrmMovCliItn::TfrmMovCliItn(db::Database &db, ItinerarioCliente tipo, int codCli,
                             const QString &nome, int itinerarioAtual,
                             const db::RowSet &itinerarios, std::function<void()> pesquisaNovamente,
                             QWidget *parent)
    : QDialog(parent), db_(db), tipo_(tipo), codCli_(codCli), itinerarioAtual_(itinerarioAtual),
      itinerarios_(itinerarios), pesquisaNovamente_(std::move(pesquisaNovamente))
{
    const bool primario = tipo == ItinerarioCliente::Primario;
    setObjectName(primario ? u"frmMovCliItn"_s : u"frmMovCliItnSec"_s);
    setWindowTitle(primario ? u":: Movimentação de Itinerário Primário ::"_s
                            : u":: Movimentação de Itinerário Secundário ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Cliente"_s, this));
    edtCodCliente = new QLineEdit(QString::number(codCli), this);
    edtCodCliente->setObjectName(u"edtCodCliente"_s);
    edtCodCliente->setMaximumWidth(80);
    edtNomeCliente = new QLineEdit(nome, this);
    edtNomeCliente->setObjectName(u"edtNomeCliente"_s);
    linha->addWidget(edtCodCliente);
    linha->addWidget(edtNomeCliente, 1);
    layout->addLayout(linha);
    auto *grpAtual = new QGroupBox(u"Itinerário Atual Cliente"_s, this);
    edtItinerarioAtual = new QLineEdit(grpAtual);
    edtItinerarioAtual->setObjectName(u"edtItinerarioAtual"_s);
    (new QVBoxLayout(grpAtual))->addWidget(edtItinerarioAtual);
    for (QLineEdit *e : {edtCodCliente, edtNomeCliente, edtItinerarioAtual})
        e->setReadOnly(true);
    auto *grpAlteracao = new QGroupBox(u"Itinerário de Alteração"_s, this);
    cboItinerarioAlteracao = new QComboBox(grpAlteracao);
    cboItinerarioAlteracao->setObjectName(u"cboItinerarioAlteracao"_s);
    (new QVBoxLayout(grpAlteracao))->addWidget(cboItinerarioAlteracao);
    cboItinerarioAlteracao->addItem(QString());
    for (int r = 0; r < itinerarios_.size(); ++r) {
        const QString des = itinerarios_.value(r, u"ITNDES"_s).toString().trimmed();
        cboItinerarioAlteracao->addItem(des);
        if (itinerarios_.value(r, u"ITNCOD"_s).toInt() == itinerarioAtual)
            edtItinerarioAtual->setText(des);
    }
    layout->addWidget(grpAtual);
    layout->addWidget(grpAlteracao);
    auto *botoes = new QHBoxLayout;
    btnCancelar = new QPushButton(u"Ca&ncelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnConfirmar = new QPushButton(u"&Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    botoes->addStretch(1);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnConfirmar);
    layout->addLayout(botoes);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
}

void TfrmMovCliItn::btnConfirmarClick()
{
    const QString escolhido = cboItinerarioAlteracao->currentText();
    if (escolhido.isEmpty())
        return;
    int destino = 0;
    for (int r = 0; r < itinerarios_.size() && destino == 0; ++r)
        if (itinerarios_.value(r, u"ITNDES"_s).toString().trimmed() == escolhido)
            destino = itinerarios_.value(r, u"ITNCOD"_s).toInt();
    if (destino == 0)
        return;
    if (!MoveClienteItinerario(db_, codCli_, itinerarioAtual_, destino, tipo_)) {
        MensagemSistema(u"Itinerário não está vinculado à esse cliente!"_s, u"I"_s);
        return;
    }
    MensagemSistema(u"Itinerário movido com sucesso"_s, u"I"_s);
    if (pesquisaNovamente_)
        pesquisaNovamente_();
    accept();
}

// The customers outside the itinerary.

TfrmConsCliSemItinerario::TfrmConsCliSemItinerario(db::Database &db, TfrmAjuSeqEntrega &janela,
                                                   QWidget *parent)
    : QDialog(parent), db_(db), janela_(janela)
{
    setObjectName(u"frmConsCliSemItinerario"_s);
    setWindowTitle(u":: Clientes Não Roteirizados ::"_s);
    resize(1000, 520);
    auto *layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(
        u"Clientes não vinculados ao Itinerário "_s + janela.descricaoItinerario(), this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    layout->addWidget(lblTitulo);
    auto *filtro = new QHBoxLayout;
    auto *grpTipo = new QGroupBox(u"Tipo de Pesquisa"_s, this);
    auto *tipo = new QHBoxLayout(grpTipo);
    rdbNenhum = new QRadioButton(u"Nenhum Itinerário"_s, grpTipo);
    rdbNenhum->setObjectName(u"rdbNenhum"_s);
    rdbNenhum->setChecked(true);
    rdbDiferente = new QRadioButton(u"Itinerário diferente"_s, grpTipo);
    rdbDiferente->setObjectName(u"rdbDiferente"_s);
    tipo->addWidget(rdbNenhum);
    tipo->addWidget(rdbDiferente);
    chkAtivos = new QCheckBox(u"Somente clientes Ativos"_s, this);
    chkAtivos->setObjectName(u"chkAtivos"_s);
    chkAtivos->setChecked(true);
    filtro->addWidget(grpTipo);
    filtro->addWidget(chkAtivos);
    filtro->addStretch(1);
    layout->addLayout(filtro);
    dbgClientes = novaGrade(this, u"dbgClientes"_s, colunasSemItinerario);
    layout->addWidget(dbgClientes, 1);
    btnAdicionar = new QPushButton(u"&Adicionar ao Itinerário"_s, this);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    layout->addWidget(btnAdicionar, 0, Qt::AlignRight);
    for (QAbstractButton *b :
         std::initializer_list<QAbstractButton *>{rdbNenhum, rdbDiferente, chkAtivos})
        connect(b, &QAbstractButton::clicked, this,
                [this] { ui::guarded([this] { Pesquisa(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    Pesquisa();
}

void TfrmConsCliSemItinerario::Pesquisa()
{
    ParametrosAjuSeqItn p;
    p.codEmp = db::currentCompany();
    p.itnCod = janela_.itinerario();
    p.tipoPesq = rdbDiferente->isChecked() ? 2 : 1;
    p.ativos = chkAtivos->isChecked();
    lista_ = ConsultaAjuSeqItn(db_, p);
    preencheLinhas(dbgClientes, lista_, colunasSemItinerario, {});
    if (dbgClientes->rowCount() > 0)
        dbgClientes->selectRow(0);
}

void TfrmConsCliSemItinerario::btnAdicionarClick()
{
    const int r = dbgClientes->currentRow();
    if (r < 0)
        return;
    const int linha = dbgClientes->item(r, 0)->data(Qt::UserRole).toInt();
    const int codCli = lista_.value(linha, u"COD_CLI"_s).toInt();
    const QString nome = lista_.value(linha, u"NOME_FANTASIA"_s).toString().trimmed();
    if (janela_.clientesDaLista().contains(codCli)) {
        MensagemSistema(u"Cliente \""_s + nome + u"\" já está relacionado com este itinerário"_s,
                        u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"O cliente "_s + nome + u" será adicionado ao itinerário "_s +
                                janela_.descricaoItinerario() + u"."_s + u"Confirma operação?"_s,
                            u"N"_s))
        return;
    const auto atualiza = [this] {
        Pesquisa();
        janela_.AbreLista(0);
    };
    // Both lists are refreshed also after a failed update, once its error is shown.
    ui::guarded([&] {
        const ResultadoAdicaoItinerario res = AdicionaClienteItinerario(
            db_, janela_.itinerario(), codCli, ItinerarioCliente::Primario, false);
        if (!res.adicionado)
            MensagemSistema(res.mensagem, u"I"_s);
    });
    atualiza();
}

} // namespace tarvo::logistics
