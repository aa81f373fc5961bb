#include "commercial/ui/frm_baixa_consignado.h"

#include "commercial/baixa_consignado.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QDateEdit *campoData(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setMinimumWidth(120);
    return edit;
}

QLineEdit *campoNumero(QWidget *parent, const char *name, int largura)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    edit->setFixedWidth(largura);
    return edit;
}

// Empty or unreadable is 0.
int leInteiro(const QLineEdit *edit)
{
    return edit->text().trimmed().toInt();
}

QStandardItem *celula(const QVariant &valor, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto *item = new QStandardItem;
    item->setData(valor, Qt::DisplayRole);
    item->setTextAlignment(alinhamento | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

} // namespace

TfrmBaixaConsignado::TfrmBaixaConsignado(QWidget *parent)
    : TfrmBaixaConsignado(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmBaixaConsignado::TfrmBaixaConsignado(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmBaixaConsignado"));
    setWindowTitle(Caption());

    auto *filtros = new QWidget(body());
    auto *grade = new QGridLayout(filtros);
    grade->setContentsMargins(0, 0, 0, 0);

    auto *grpFilial = new QGroupBox(QStringLiteral("Filial"), filtros);
    cbbFilial = new QComboBox(grpFilial);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumWidth(260);
    (new QHBoxLayout(grpFilial))->addWidget(cbbFilial);

    auto *grpFiltro = new QGroupBox(QStringLiteral("Filtro"), filtros);
    grpFiltro->setObjectName(QStringLiteral("rgFiltro"));
    auto *filtroLayout = new QHBoxLayout(grpFiltro);
    rdbNaoBaixados = new QRadioButton(QStringLiteral("Não Baixados"), grpFiltro);
    rdbNaoBaixados->setObjectName(QStringLiteral("rdbNaoBaixados"));
    rdbNaoBaixados->setChecked(true);
    rdbBaixados = new QRadioButton(QStringLiteral("Baixados"), grpFiltro);
    rdbBaixados->setObjectName(QStringLiteral("rdbBaixados"));
    filtroLayout->addWidget(rdbNaoBaixados);
    filtroLayout->addWidget(rdbBaixados);

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Período (Data de Retorno)"), filtros);
    auto *periodoLayout = new QHBoxLayout(grpPeriodo);
    dtpDataInicial = campoData(grpPeriodo, "dtpDataInicial");
    dtpDataFinal = campoData(grpPeriodo, "dtpDataFinal");
    periodoLayout->addWidget(new QLabel(QStringLiteral("Data Inicial"), grpPeriodo));
    periodoLayout->addWidget(dtpDataInicial);
    periodoLayout->addWidget(new QLabel(QStringLiteral("Data Final"), grpPeriodo));
    periodoLayout->addWidget(dtpDataFinal);

    auto *grpPedidos = new QGroupBox(QStringLiteral("Pedidos"), filtros);
    auto *pedidosLayout = new QHBoxLayout(grpPedidos);
    edtPedidoDe = campoNumero(grpPedidos, "edtPedidoDe", 90);
    edtPedidoAte = campoNumero(grpPedidos, "edtPedidoAte", 90);
    pedidosLayout->addWidget(new QLabel(QStringLiteral("De:"), grpPedidos));
    pedidosLayout->addWidget(edtPedidoDe);
    pedidosLayout->addWidget(new QLabel(QStringLiteral("Até:"), grpPedidos));
    pedidosLayout->addWidget(edtPedidoAte);

    auto *grpCliente = new QGroupBox(QStringLiteral("Cliente"), filtros);
    auto *clienteLayout = new QHBoxLayout(grpCliente);
    edtCodCli = campoNumero(grpCliente, "edtCodCli", 80);
    btnPesqCliente = new QToolButton(grpCliente);
    btnPesqCliente->setObjectName(QStringLiteral("btnPesqCliente"));
    btnPesqCliente->setText(QStringLiteral("..."));
    btnPesqCliente->setToolTip(QStringLiteral("Pesquisar Cliente"));
    edtNomeCliente = new QLineEdit(grpCliente);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    edtNomeCliente->setFocusPolicy(Qt::NoFocus);
    edtNomeCliente->setMinimumWidth(300);
    clienteLayout->addWidget(edtCodCli);
    clienteLayout->addWidget(btnPesqCliente);
    clienteLayout->addWidget(edtNomeCliente, 1);
    edtCodCli->installEventFilter(this);

    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), filtros);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnAcao = new QPushButton(QStringLiteral("Baixar Pedidos"), filtros);
    btnAcao->setObjectName(QStringLiteral("btnAcao"));
    btnAcao->setMinimumWidth(180);

    grade->addWidget(grpFilial, 0, 0);
    grade->addWidget(grpFiltro, 0, 1);
    grade->addWidget(grpPeriodo, 0, 2);
    grade->addWidget(grpPedidos, 1, 0);
    grade->addWidget(grpCliente, 1, 1, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnPesquisar);
    botoes->addWidget(btnAcao);
    botoes->addStretch();
    grade->addLayout(botoes, 2, 0, 1, 3);
    grade->setColumnStretch(3, 1);

    cdsPedidos = new QStandardItemModel(0, 6, this);
    cdsPedidos->setObjectName(QStringLiteral("cdsPedidos"));
    cdsPedidos->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Cód. Ped"),
                                           QStringLiteral("Cliente"), QStringLiteral("Vr. Ped"),
                                           QStringLiteral("Dt. Retorno"),
                                           QStringLiteral("Ped. Original")});
    grdPedidos = new QTableView(body());
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    grdPedidos->setModel(cdsPedidos);
    grdPedidos->setColumnHidden(ColPedOriginal, true);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPedidos->verticalHeader()->hide();
    grdPedidos->setColumnWidth(ColMarcado, 30);
    grdPedidos->setColumnWidth(ColCodPed, 90);
    grdPedidos->setColumnWidth(ColCliente, 420);
    grdPedidos->setColumnWidth(ColVlrPedido, 110);
    grdPedidos->setColumnWidth(ColDtRetorno, 100);
    grdPedidos->horizontalHeader()->setStretchLastSection(false);

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(filtros);
    layout->addWidget(grdPedidos, 1);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(btnAcao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAcaoClick(); }); });
    connect(btnPesqCliente, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClienteClick(); }); });
    connect(rdbNaoBaixados, &QRadioButton::toggled, this,
            [this] { ui::guarded([this] { filtroAlterado(); }); });
    // The template's panel is too narrow for this class name.
    stbPainel1->setFixedWidth(160);

    ui::guarded([this] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), false,
                             cbbFilial);
        const int matriz = cbbFilial->findData(1);
        if (matriz >= 0)
            cbbFilial->setCurrentIndex(matriz);
    });
}

TfrmBaixaConsignado::~TfrmBaixaConsignado() = default;

QString TfrmBaixaConsignado::Caption()
{
    return QStringLiteral(":: Baixa dos Pedidos ::");
}

int TfrmBaixaConsignado::filial() const
{
    return cbbFilial->currentData().toInt();
}

QString TfrmBaixaConsignado::modo() const
{
    return rdbBaixados->isChecked() ? QStringLiteral("N") : QStringLiteral("S");
}

bool TfrmBaixaConsignado::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCodCli && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtCodCliExit(); });
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmBaixaConsignado::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty()) {
        edtNomeCliente->clear();
        return;
    }
    try {
        edtNomeCliente->setText(
            app::NomeFantasiaCliente(db_, db::currentCompany(), leInteiro(edtCodCli))
                .value_or(QString())
                .trimmed());
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar dados do Cliente. Msg Orig.: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
    }
}

void TfrmBaixaConsignado::btnPesqClienteClick()
{
    sales::TF_conCliente consulta(db_, this);
    if (consulta.exec() != QDialog::Accepted || consulta.CodCli() <= 0)
        return;
    edtCodCli->setText(QString::number(consulta.CodCli()));
    edtNomeCliente->setText(consulta.NomeFantasia().trimmed());
}

void TfrmBaixaConsignado::filtroAlterado()
{
    btnAcao->setText(rdbBaixados->isChecked() ? QStringLiteral("Cancelar Baixas Pedidos")
                                              : QStringLiteral("Baixar Pedidos"));
    if (carregado_)
        Pesquisar();
}

void TfrmBaixaConsignado::Pesquisar()
{
    cdsPedidos->removeRows(0, cdsPedidos->rowCount());
    carregado_ = true;
    const int pedIni = leInteiro(edtPedidoDe);
    const int pedFim = leInteiro(edtPedidoAte);
    const int cliente = leInteiro(edtCodCli);
    QString erros;
    if (pedFim < pedIni)
        erros += QStringLiteral("Pedido inicial maior que o pedido final.") + QLatin1Char('\n');
    if (dtpDataInicial->date() > dtpDataFinal->date())
        erros += QStringLiteral("Data inicial maior que a data final.") + QLatin1Char('\n');
    if (!erros.isEmpty()) {
        MensagemSistema(erros, QStringLiteral("I"));
        return;
    }
    PRC_VD_BAIXA_CONSIGNADO_PESQUISA_Args proc;
    proc.PCOD_EMP = db::currentCompany();
    proc.PCOD_DIV = filial();
    proc.PCOD_CLI = cliente;
    proc.PBAIXADO = rdbBaixados->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    proc.PDATAINI = dtpDataInicial->date();
    proc.PDATAFIM = dtpDataFinal->date();
    proc.PPEDINI = pedIni;
    proc.PPEDFIM = pedFim;
    const db::RowSet rows = PRC_VD_BAIXA_CONSIGNADO_PESQUISA(db_, proc).rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *marcado = new QStandardItem;
        marcado->setCheckable(true);
        marcado->setCheckState(Qt::Unchecked);
        marcado->setEditable(false);
        const QDate retorno = db::toDate(rows.value(i, QStringLiteral("DT_ENTREGA")));
        cdsPedidos->appendRow(
            {marcado,
             celula(rows.value(i, QStringLiteral("COD_PED_CONSIG")).toInt(), Qt::AlignRight),
             celula(rows.value(i, QStringLiteral("CLIENTE")).toString().left(50)),
             celula(formatFloat(QStringLiteral("#,##0.00"),
                                rows.value(i, QStringLiteral("VR_PEDIDO")).toDouble()),
                    Qt::AlignRight),
             celula(retorno.toString(QStringLiteral("dd/MM/yyyy")), Qt::AlignHCenter),
             celula(rows.value(i, QStringLiteral("COD_PED_ORIGINAL")).toInt())});
    }
}

QList<int> TfrmBaixaConsignado::PedidosMarcados() const
{
    QList<int> pedidos;
    for (int r = 0; r < cdsPedidos->rowCount(); ++r)
        if (cdsPedidos->item(r, ColMarcado)->checkState() == Qt::Checked)
            pedidos << cdsPedidos->item(r, ColCodPed)->data(Qt::DisplayRole).toInt();
    return pedidos;
}

void TfrmBaixaConsignado::btnAcaoClick()
{
    if (!carregado_) {
        MensagemSistema(QStringLiteral("Os dados ainda não foram carregados"), QStringLiteral("I"));
        return;
    }
    const QList<int> pedidos = PedidosMarcados();
    QList<FalhaBaixaConsignado> falhas;
    if (!pedidos.isEmpty()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            falhas = BaixaPedidosConsignados(db_, db::currentCompany(), filial(), modo(), pedidos,
                                             db::currentNickname());
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        QGuiApplication::restoreOverrideCursor();
    }
    if (!falhas.isEmpty()) {
        QString texto = QStringLiteral("Os pedidos abaixo não foram processados:");
        for (const FalhaBaixaConsignado &f : falhas)
            texto += QStringLiteral("\nPedido %1: %2").arg(f.codPed).arg(f.mensagem);
        MensagemSistema(texto, QStringLiteral("I"));
    }
    Pesquisar();
}

} // namespace tarvo::commercial
