#include "commercial/ui/frm_troca_vendedor.h"

#include "commercial/troca_vendedor.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

const QString todas = QStringLiteral("000-TODAS");

QPushButton *botaoLimpar(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(QStringLiteral("Limpar Filtro"), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

std::optional<int> vendedorEscolhido(const QComboBox *combo)
{
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toInt();
}

} // namespace

TfrmTrocaVendedor::TfrmTrocaVendedor(QWidget *parent)
    : TfrmTrocaVendedor(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmTrocaVendedor::TfrmTrocaVendedor(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmTrocaVendedor"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tlbPrincipal"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actAjuda = new QAction(QStringLiteral("Ajuda"), this);
    actAjuda->setObjectName(QStringLiteral("actAjuda"));
    actAjuda->setShortcut(QKeySequence(Qt::Key_F1));
    actFechar = new QAction(QStringLiteral("Fechar"), this);
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    addAction(actAjuda);
    addAction(actFechar);
    toolbar->addAction(actFechar);
    tlbFechar = qobject_cast<QToolButton *>(toolbar->widgetForAction(actFechar));
    if (tlbFechar)
        tlbFechar->setObjectName(QStringLiteral("tlbFechar"));
    connect(actFechar, &QAction::triggered, this, &QWidget::close);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });

    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    auto *grid = new QGridLayout(filtros);
    cbbVendedorAtual = new QComboBox(filtros);
    cbbVendedorAtual->setObjectName(QStringLiteral("cbbVendedorAtual"));
    cbbNovoVendedor = new QComboBox(filtros);
    cbbNovoVendedor->setObjectName(QStringLiteral("cbbNovoVendedor"));
    cbbCidade = new TRyCheckCombo(filtros);
    cbbCidade->setObjectName(QStringLiteral("cbbCidade"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbbVendedorAtual, cbbNovoVendedor, cbbCidade})
        w->setMinimumWidth(320);
    btnLimparVendAtual = botaoLimpar(filtros, "btnLimparVendAtual");
    btnLimparNovoVend = botaoLimpar(filtros, "btnLimparNovoVend");
    btnLimparCidade = botaoLimpar(filtros, "btnLimparCidade");
    grid->addWidget(new QLabel(QStringLiteral("Vendedor Atual"), filtros), 0, 0);
    grid->addWidget(cbbVendedorAtual, 0, 1);
    grid->addWidget(btnLimparVendAtual, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Novo Vendedor"), filtros), 1, 0);
    grid->addWidget(cbbNovoVendedor, 1, 1);
    grid->addWidget(btnLimparNovoVend, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Cidade"), filtros), 2, 0);
    grid->addWidget(cbbCidade, 2, 1);
    grid->addWidget(btnLimparCidade, 2, 2);

    auto *considerar = new QGroupBox(QStringLiteral("Considerar no cadastro "), filtros);
    considerar->setObjectName(QStringLiteral("grpConsiderar"));
    auto *considerarLayout = new QVBoxLayout(considerar);
    chkVendedor1 = new QCheckBox(QStringLiteral("Vendedor 1"), considerar);
    chkVendedor1->setObjectName(QStringLiteral("chkVendedor1"));
    chkVendedor1->setChecked(true);
    chkVendedor2 = new QCheckBox(QStringLiteral("Vendedor 2"), considerar);
    chkVendedor2->setObjectName(QStringLiteral("chkVendedor2"));
    chkVendedor3 = new QCheckBox(QStringLiteral("Vendedor 3"), considerar);
    chkVendedor3->setObjectName(QStringLiteral("chkVendedor3"));
    for (QCheckBox *c : {chkVendedor1, chkVendedor2, chkVendedor3})
        considerarLayout->addWidget(c);

    auto *clientes = new QGroupBox(QStringLiteral("Clientes"), filtros);
    clientes->setObjectName(QStringLiteral("rgClientes"));
    auto *clientesLayout = new QVBoxLayout(clientes);
    rdbAtivos = new QRadioButton(QStringLiteral("Ativos"), clientes);
    rdbAtivos->setObjectName(QStringLiteral("rdbAtivos"));
    rdbAtivos->setChecked(true);
    rdbInativos = new QRadioButton(QStringLiteral("Inativos"), clientes);
    rdbInativos->setObjectName(QStringLiteral("rdbInativos"));
    rdbAmbos = new QRadioButton(QStringLiteral("Ambos"), clientes);
    rdbAmbos->setObjectName(QStringLiteral("rdbAmbos"));
    for (QRadioButton *r : {rdbAtivos, rdbInativos, rdbAmbos})
        clientesLayout->addWidget(r);
    grid->addWidget(considerar, 0, 3, 3, 1);
    grid->addWidget(clientes, 0, 4, 3, 1);
    grid->setColumnStretch(5, 1);

    chkSelecionarTodos = new QCheckBox(QStringLiteral("Selecionar todos os clientes"), this);
    chkSelecionarTodos->setObjectName(QStringLiteral("chkSelecionarTodos"));
    chkSelecionarTodos->setChecked(true);

    cdsClientes = new QStandardItemModel(0, 7, this);
    cdsClientes->setHorizontalHeaderLabels(
        {QStringLiteral("Alterar"), QStringLiteral("Código"), QStringLiteral("Cliente"),
         QStringLiteral("Cidade"), QStringLiteral("Vendedor 1"), QStringLiteral("Vendedor 2"),
         QStringLiteral("Vendedor 3")});
    grdClientes = new QTableView(this);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setModel(cdsClientes);
    grdClientes->verticalHeader()->hide();
    grdClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdClientes->setColumnWidth(ColAlterar, 50);
    grdClientes->setColumnWidth(ColCodigo, 70);
    grdClientes->setColumnWidth(ColCliente, 260);
    grdClientes->setColumnWidth(ColCidade, 180);
    for (int c : {ColVend1, ColVend2, ColVend3})
        grdClientes->setColumnWidth(c, 200);

    btnAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setMenuBar(toolbar);
    layout->addWidget(filtros);
    layout->addWidget(chkSelecionarTodos);
    layout->addWidget(grdClientes, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAlterar);
    layout->addLayout(botoes);

    const auto carrega = [this] { ui::guarded([this] { CarregaClientes(); }); };
    connect(cbbVendedorAtual, &QComboBox::activated, this, carrega);
    for (QCheckBox *c : {chkVendedor1, chkVendedor2, chkVendedor3})
        connect(c, &QCheckBox::clicked, this, carrega);
    for (QRadioButton *r : {rdbAtivos, rdbInativos, rdbAmbos})
        connect(r, &QRadioButton::clicked, this, carrega);
    cbbCidade->installEventFilter(this);
    connect(btnLimparVendAtual, &QPushButton::clicked, this, [this, carrega] {
        cbbVendedorAtual->setCurrentIndex(-1);
        carrega();
    });
    connect(btnLimparCidade, &QPushButton::clicked, this, [this, carrega] {
        cbbCidade->unselectAll();
        if (cbbCidade->itemCount() > 0)
            cbbCidade->setChecked(0, true);
        carrega();
    });
    connect(btnLimparNovoVend, &QPushButton::clicked, this, [this] {
        cbbNovoVendedor->setCurrentIndex(-1);
        cdsClientes->removeRows(0, cdsClientes->rowCount());
    });
    connect(chkSelecionarTodos, &QCheckBox::clicked, this, [this] { chkSelecionarTodosClick(); });
    connect(btnAlterar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAlterarClick(); }); });
    mostraColunasVendedor();
}

TfrmTrocaVendedor::~TfrmTrocaVendedor() = default;

QString TfrmTrocaVendedor::Caption()
{
    return QStringLiteral(":: Troca de Vendedor ::");
}

void TfrmTrocaVendedor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

bool TfrmTrocaVendedor::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the city list loads the customers of the cities checked.
    if (watched == cbbCidade && event->type() == QEvent::FocusOut)
        ui::guarded([this] { CarregaClientes(); });
    return QWidget::eventFilter(watched, event);
}

void TfrmTrocaVendedor::FormShow()
{
    const int empresa = db::currentCompany();
    for (QComboBox *c : {cbbVendedorAtual, cbbNovoVendedor}) {
        c->clear();
        QSqlQuery q =
            db_.exec(app::SqlVendedoresPorNome(db_, true) + QStringLiteral(", COD_VEND"), {empresa});
        while (q.next())
            c->addItem(q.value(1).toString(), q.value(0));
        c->setCurrentIndex(-1);
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheCheckComboCidades(db_, app::lookupScope(db_, empresa, user.userCode),
                              QStringLiteral("A"), true, true, cbbCidade);
    cbbCidade->unselectAll();
    if (cbbCidade->itemCount() > 0)
        cbbCidade->setChecked(0, true);
}

QList<int> TfrmTrocaVendedor::tiposMarcados() const
{
    QList<int> tipos;
    if (chkVendedor1->isChecked())
        tipos << 1;
    if (chkVendedor2->isChecked())
        tipos << 2;
    if (chkVendedor3->isChecked())
        tipos << 3;
    return tipos;
}

void TfrmTrocaVendedor::mostraColunasVendedor()
{
    grdClientes->setColumnHidden(ColVend1, !chkVendedor1->isChecked());
    grdClientes->setColumnHidden(ColVend2, !chkVendedor2->isChecked());
    grdClientes->setColumnHidden(ColVend3, !chkVendedor3->isChecked());
}

void TfrmTrocaVendedor::CarregaClientes()
{
    mostraColunasVendedor();
    const std::optional<int> atual = vendedorEscolhido(cbbVendedorAtual);
    QString cidades = cbbCidade->text();
    if (cidades.isEmpty() && atual && cbbCidade->itemCount() > 0) {
        cbbCidade->setChecked(0, true);
        cidades = cbbCidade->text();
    }
    cdsClientes->removeRows(0, cdsClientes->rowCount());
    const QList<int> tipos = tiposMarcados();
    if ((cidades == todas && !atual) || tipos.isEmpty())
        return;

    FiltroTrocaVendedor filtro;
    filtro.empresa = db::currentCompany();
    filtro.vendedorAtual = atual;
    if (cidades != todas) {
        QList<int> codigos;
        for (const QString &item : cbbCidade->checkedTexts())
            codigos << item.left(item.indexOf(QLatin1Char('-'))).trimmed().toInt();
        filtro.cidades = codigos;
    }
    filtro.tipos = tipos;
    filtro.situacao = rdbInativos->isChecked() ? SituacaoClientes::Inativos
                      : rdbAmbos->isChecked()  ? SituacaoClientes::Ambos
                                               : SituacaoClientes::Ativos;
    for (const ClienteTroca &c : ClientesTrocaVendedor(db_, filtro)) {
        auto *alterar = new QStandardItem;
        alterar->setCheckable(true);
        alterar->setCheckState(Qt::Checked);
        alterar->setEditable(false);
        auto *codigo = new QStandardItem(QString::number(c.codCli));
        codigo->setData(c.codCli, Qt::UserRole);
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QList<QStandardItem *> linha{alterar,
                                     codigo,
                                     new QStandardItem(c.nomeFantasia),
                                     new QStandardItem(c.cidade),
                                     new QStandardItem(c.vendedor1),
                                     new QStandardItem(c.vendedor2),
                                     new QStandardItem(c.vendedor3)};
        for (QStandardItem *item : linha)
            item->setEditable(false);
        cdsClientes->appendRow(linha);
    }
    chkSelecionarTodos->setChecked(true);
    if (cdsClientes->rowCount() > 0)
        grdClientes->setCurrentIndex(cdsClientes->index(0, ColCliente));
}

void TfrmTrocaVendedor::chkSelecionarTodosClick()
{
    const Qt::CheckState estado = chkSelecionarTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int r = 0; r < cdsClientes->rowCount(); ++r)
        cdsClientes->item(r, ColAlterar)->setCheckState(estado);
}

QList<int> TfrmTrocaVendedor::clientesMarcados() const
{
    QList<int> codigos;
    for (int r = 0; r < cdsClientes->rowCount(); ++r)
        if (cdsClientes->item(r, ColAlterar)->checkState() == Qt::Checked)
            codigos << cdsClientes->item(r, ColCodigo)->data(Qt::UserRole).toInt();
    return codigos;
}

bool TfrmTrocaVendedor::ValidaTroca()
{
    if (cbbNovoVendedor->currentIndex() < 0) {
        MensagemSistema(QStringLiteral("Escolha o novo vendedor!"), QStringLiteral("I"));
        cbbNovoVendedor->setFocus();
        return false;
    }
    if (tiposMarcados().isEmpty()) {
        MensagemSistema(QStringLiteral("Escolha pelo menos um tipo de vendedor para considerar no "
                                       "cadastro do cliente antes efetuar a troca!"),
                        QStringLiteral("I"));
        chkVendedor1->setFocus();
        return false;
    }
    if (clientesMarcados().isEmpty()) {
        MensagemSistema(QStringLiteral("Escolha pelo menos um cliente para efetuar a troca!"),
                        QStringLiteral("I"));
        grdClientes->setFocus();
        return false;
    }
    return true;
}

void TfrmTrocaVendedor::btnAlterarClick()
{
    const std::optional<int> atual = vendedorEscolhido(cbbVendedorAtual);
    if (atual) {
        if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente trocar o vendedor ") +
                                    cbbVendedorAtual->currentText() +
                                    QStringLiteral(" pelo vendedor ") +
                                    cbbNovoVendedor->currentText() +
                                    QStringLiteral(" no cadastro dos clientes selecionados?"),
                                QStringLiteral("S")))
            return;
    } else if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente fazer a troca dos vendedores "
                                                  "sem a escolha de um vendedor atual?"),
                                   QStringLiteral("S"))) {
        cbbVendedorAtual->setFocus();
        return;
    }
    if (!ValidaTroca())
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    try {
        // A mass change: the routine's own right, not only the menu's visibility.
        app::exigeDireito(db_, empresa, user.userCode, QStringLiteral("Vendas"), 1, 20,
                          app::Direito::Alterar);
        TrocaVendedorClientes(db_, empresa, atual, cbbNovoVendedor->currentData().toInt(),
                              MontaTiposVendedor(tiposMarcados()), clientesMarcados(),
                              user.nickname);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), QStringLiteral("E"));
        return;
    }
    MensagemSistema(QStringLiteral("Troca de vendedores efetuada com sucesso!"),
                    QStringLiteral("I"));
    CarregaClientes();
}

} // namespace tarvo::commercial
