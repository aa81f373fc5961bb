#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

enum Coluna { colLote, colItinerario, colVeiculo, colData, colSituacao };

QString situacaoLote(const QString &codigo)
{
    if (codigo == QLatin1String("0"))
        return QStringLiteral("ABERTO");
    if (codigo == QLatin1String("1"))
        return QStringLiteral("FECHADO");
    return QString();
}

} // namespace

TfrmPesqCadLotPed::TfrmPesqCadLotPed(db::Database &db, QWidget *parent, const QString &nomeChamador)
    : QDialog(parent), db_(db), nomeChamador_(nomeChamador)
{
    setObjectName(QStringLiteral("frmPesqCadLotPed"));
    setWindowTitle(QStringLiteral(":: Pesquisa Lote Cadastrado do Pedido ::"));

    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QString::fromUtf8("Itinerário"), this));
    cbxItinerario = new QComboBox(this);
    cbxItinerario->setObjectName(QStringLiteral("cbxItinerario"));
    cbxItinerario->setMinimumWidth(280);
    cbxItinerario->addItem(QStringLiteral("000-TODOS"), 0);
    QSqlQuery q =
        db_.exec(QStringLiteral(
                     "SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNDES"),
                 {db::currentCompany()});
    const db::RowSet itinerarios = db::RowSet::fromQuery(q);
    for (const QVariantList &r : itinerarios.rows)
        cbxItinerario->addItem(QStringLiteral("%1-%2")
                                   .arg(r.value(0).toInt(), 3, 10, QLatin1Char('0'))
                                   .arg(r.value(1).toString().trimmed()),
                               r.value(0).toInt());
    cbxItinerario->setCurrentIndex(-1);
    filtros->addWidget(cbxItinerario);
    ckbSomenteHoje = new QCheckBox(QStringLiteral("Somente lotes de hoje"), this);
    ckbSomenteHoje->setObjectName(QStringLiteral("ckbSomenteHoje"));
    filtros->addWidget(ckbSomenteHoje);
    ckbLotesFechados = new QCheckBox(QStringLiteral("Lotes Fechados"), this);
    ckbLotesFechados->setObjectName(QStringLiteral("ckbLotesFechados"));
    ckbLotesFechados->setVisible(!nomeChamador_.isEmpty());
    filtros->addWidget(ckbLotesFechados);
    filtros->addStretch(1);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    filtros->addWidget(btnPesquisar);
    layout->addLayout(filtros);

    dbgLotes = new QTableWidget(0, 5, this);
    dbgLotes->setObjectName(QStringLiteral("dbgLotes"));
    dbgLotes->setHorizontalHeaderLabels({QStringLiteral("Lote"), QString::fromUtf8("Itinerário"),
                                         QString::fromUtf8("Veículo"), QStringLiteral("Data"),
                                         QString::fromUtf8("Situação")});
    dbgLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLotes->verticalHeader()->setVisible(false);
    dbgLotes->horizontalHeader()->setStretchLastSection(true);
    dbgLotes->setColumnWidth(colLote, 80);
    dbgLotes->setColumnWidth(colItinerario, 260);
    dbgLotes->setColumnWidth(colVeiculo, 200);
    dbgLotes->setColumnWidth(colData, 90);
    layout->addWidget(dbgLotes, 1);
    resize(760, 420);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    connect(cbxItinerario, &QComboBox::activated, this,
            [this] { ui::guarded([this] { Pesquisar(); }); });
    for (QCheckBox *box : {ckbSomenteHoje, ckbLotesFechados})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (cbxItinerario->currentIndex() >= 0)
                ui::guarded([this] { Pesquisar(); });
        });
    connect(dbgLotes, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { dbgLotesDblClick(); }); });
}

TfrmPesqCadLotPed::~TfrmPesqCadLotPed() = default;

void TfrmPesqCadLotPed::Pesquisar()
{
    if (cbxItinerario->currentIndex() < 0) {
        MensagemSistema(QString::fromUtf8("Informe o Itinerário"), QStringLiteral("I"));
        cbxItinerario->setFocus();
        return;
    }
    QString sql = QStringLiteral(
        "SELECT L.COD_LOTE, I.ITNDES, V.MODELO, L.DATA, L.SITUACAO FROM VD_LOTE_CADPED L"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
        " WHERE L.COD_EMP = ?");
    QVariantList params{db::currentCompany()};
    const int itinerario = cbxItinerario->currentData().toInt();
    if (itinerario != 0) {
        sql += QStringLiteral(" AND L.ITN_COD = ?");
        params << itinerario;
    }
    if (ckbSomenteHoje->isChecked()) {
        sql += QStringLiteral(" AND L.DATA = ?");
        params << db_.serverDateTime().date();
    }
    sql += !nomeChamador_.isEmpty() && ckbLotesFechados->isChecked()
               ? QStringLiteral(" AND L.SITUACAO IN ('0', '1')")
               : QStringLiteral(" AND L.SITUACAO = '0'");
    sql += QStringLiteral(" ORDER BY L.DATA DESC, L.COD_LOTE DESC");
    QSqlQuery q = db_.exec(sql, params);
    const db::RowSet lotes = db::RowSet::fromQuery(q);

    dbgLotes->setRowCount(0);
    dbgLotes->setRowCount(int(lotes.rows.size()));
    int linha = 0;
    for (const QVariantList &r : lotes.rows) {
        const auto celula = [&](int coluna, const QString &texto, Qt::Alignment alinhamento) {
            auto *item = new QTableWidgetItem(texto);
            item->setTextAlignment(alinhamento | Qt::AlignVCenter);
            dbgLotes->setItem(linha, coluna, item);
            return item;
        };
        celula(colLote, QString::number(r.value(0).toInt()), Qt::AlignRight)
            ->setData(Qt::UserRole, r.value(0).toInt());
        celula(colItinerario, r.value(1).toString(), Qt::AlignLeft);
        celula(colVeiculo, r.value(2).toString(), Qt::AlignLeft);
        celula(colData, db::toDate(r.value(3)).toString(QStringLiteral("dd/MM/yy")),
               Qt::AlignCenter);
        celula(colSituacao, situacaoLote(r.value(4).toString().trimmed()), Qt::AlignLeft);
        ++linha;
    }
    if (linha > 0)
        dbgLotes->selectRow(0);
}

void TfrmPesqCadLotPed::dbgLotesDblClick()
{
    const int linha = dbgLotes->currentRow();
    if (linha < 0 || !dbgLotes->item(linha, colLote))
        return;
    codLote_ = dbgLotes->item(linha, colLote)->data(Qt::UserRole).toInt();
    accept();
}

} // namespace tarvo::sales
