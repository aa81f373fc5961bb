#include "sales/ui/f_con_cliente.h"

#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/like_pattern.h"
#include "framework/ui/tarvo_application.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

using ui::guarded;

} // namespace

TF_conCliente::TF_conCliente(QWidget *parent)
    : TF_conCliente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TF_conCliente::TF_conCliente(db::Database &db, QWidget *parent) : QDialog(parent), cdsClientes(db)
{
    setObjectName(QStringLiteral("F_conCliente"));
    setWindowTitle(QStringLiteral(":: Consulta de Clientes ::"));
    cdsClientes.setName(QStringLiteral("cdsClientes"));

    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    rdbNome = new QRadioButton(QStringLiteral("Nome Fantasia"), this);
    rdbNome->setObjectName(QStringLiteral("rdbNome"));
    rdbNome->setChecked(true);
    rdbCodigo = new QRadioButton(QString::fromUtf8("Código"), this);
    rdbCodigo->setObjectName(QStringLiteral("rdbCodigo"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    search->addWidget(rdbNome);
    search->addWidget(rdbCodigo);
    search->addWidget(edtPesquisa, 1);
    layout->addLayout(search);
    grdClientes = new QTableView(this);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClientes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new db::DatasetModel(&cdsClientes, this);
    model_->setReadOnly(true);
    grdClientes->setModel(model_);
    layout->addWidget(grdClientes, 1);

    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { guarded([this] { Pesquisa(); }); });
    connect(grdClientes, &QTableView::clicked, this, [this](const QModelIndex &index) {
        guarded([this, index] {
            if (cdsClientes.Active() && index.isValid())
                cdsClientes.SetRecNo(index.row() + 1);
        });
    });
    edtPesquisa->installEventFilter(this);
    grdClientes->installEventFilter(this);
}

TF_conCliente::~TF_conCliente()
{
    model_->setDataset(nullptr);
}

void TF_conCliente::Pesquisa()
{
    const QString text = edtPesquisa->text().trimmed();
    QString sql = QStringLiteral("SELECT COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL FROM TCLIENTES"
                                 " WHERE COD_EMP = ?");
    QVariantList params{db::currentCompany()};
    if (rdbCodigo->isChecked()) {
        bool ok = false;
        const int code = text.toInt(&ok);
        sql += QStringLiteral(" AND COD_CLI = ? ORDER BY COD_CLI");
        params.append(ok ? code : -1);
    } else {
        sql += QStringLiteral(" AND UPPER(NOME_FANTASIA)") + db::likeOperator() +
               QStringLiteral(" ORDER BY NOME_FANTASIA");
        params.append(db::likeStartsWith(text.toUpper()));
    }
    cdsClientes.Close();
    cdsClientes.setSql(sql);
    cdsClientes.setParams(params);
    cdsClientes.Open();
}

void TF_conCliente::Escolhe()
{
    if (!cdsClientes.Active() || cdsClientes.IsEmpty())
        return;
    codCli_ = cdsClientes.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
    nomeFantasia_ = cdsClientes.FieldByName(QStringLiteral("NOME_FANTASIA")).AsString().trimmed();
    accept();
}

bool TF_conCliente::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtPesquisa || watched == grdClientes) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { Escolhe(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::sales
