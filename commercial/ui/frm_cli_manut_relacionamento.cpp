#include "commercial/ui/frm_cli_manut_relacionamento.h"

#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/window_opener.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TfrmCliManutRelacionamento::TfrmCliManutRelacionamento(db::Dataset &relacionamento, QWidget *parent)
    : QDialog(parent), rel_(relacionamento)
{
    setObjectName(text("TfrmCliManutRelacionamento"));
    setWindowTitle(Caption());
    resize(760, 420);
    actFechar = criaAcaoTemplate(this, text("actFechar"), text("Fechar"), {},
                                 QKeySequence(Qt::CTRL | Qt::Key_F));
    actAjuda =
        criaAcaoTemplate(this, text("actAjuda"), text("Ajuda"), {}, QKeySequence(Qt::Key_F1));
    connect(actFechar, &QAction::triggered, this, &QDialog::accept);
    connect(actAjuda, &QAction::triggered, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });

    if (rel_.Active()) {
        for (int i = 0; i < rel_.FieldCount(); ++i)
            rel_.Fields(i).SetVisible(false);
        for (auto [campo, titulo] : {std::pair{"DATAHORA", "Data"}, std::pair{"MSG", "Mensagem"},
                                     std::pair{"NOME_USUARIO_POST", "Usuário"}})
            if (db::Field *f = rel_.FindField(text(campo))) {
                f->SetVisible(true);
                f->SetDisplayLabel(text(titulo));
            }
    }
    auto *layout = new QVBoxLayout(this);
    dbgRelacionamento = new QTableView(this);
    dbgRelacionamento->setObjectName(text("dbgRelacionamento"));
    auto *model = new db::DatasetModel(&rel_, dbgRelacionamento);
    model->setReadOnly(true);
    dbgRelacionamento->setModel(model);
    dbgRelacionamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRelacionamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRelacionamento->verticalHeader()->hide();
    dbgRelacionamento->setColumnWidth(0, 130);
    dbgRelacionamento->setColumnWidth(1, 430);
    dbgRelacionamento->horizontalHeader()->setStretchLastSection(true);
    connect(dbgRelacionamento->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [model](const QModelIndex &i) {
                if (i.isValid())
                    model->setCurrentRow(i.row());
            });
    layout->addWidget(dbgRelacionamento, 1);
    auto *botoes = new QHBoxLayout;
    cxbtnDeletar = new QPushButton(text("Deletar Registro"), this);
    cxbtnDeletar->setObjectName(text("cxbtnDeletar"));
    connect(cxbtnDeletar, &QPushButton::clicked, this, [this] { cxbtnDeletarClick(); });
    botoes->addWidget(cxbtnDeletar);
    botoes->addStretch(1);
    for (QAction *a : {actAjuda, actFechar}) {
        auto *b = new QPushButton(a->text(), this);
        b->setObjectName(text("btn") + a->objectName().mid(3));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    ui::registraInstanciaUnica(QStringLiteral("TfrmCliManutRelacionamento"), this);
}

TfrmCliManutRelacionamento::~TfrmCliManutRelacionamento()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmCliManutRelacionamento"), this);
}

QString TfrmCliManutRelacionamento::Caption()
{
    return text(":: Manutenção - Relacionamento ::");
}

TfrmCliManutRelacionamento *TfrmCliManutRelacionamento::instance()
{
    return ui::instanciaUnica<TfrmCliManutRelacionamento>(
        QStringLiteral("TfrmCliManutRelacionamento"));
}

bool TfrmCliManutRelacionamento::Executa(db::Database &db, db::Dataset &relacionamento,
                                         QWidget *parent)
{
    if (!relacionamento.Active() || relacionamento.IsEmpty()) {
        MensagemSistema(text("Não há registros para manutenção!"), text("I"));
        return false;
    }
    relacionamento.First();
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    app::GravaAuditoriaRotina(db, u.name, text("Clientes - Manutenção do Relacionamento"));
    if (instance()) {
        instance()->exec();
        return true;
    }
    TfrmCliManutRelacionamento w(relacionamento, parent);
    w.exec();
    return true;
}

void TfrmCliManutRelacionamento::cxbtnDeletarClick()
{
    if (!rel_.Active() || rel_.IsEmpty())
        return;
    try {
        const QString msg = rel_.FieldByName(text("MSG")).AsString().left(60);
        if (!ConfirmacaoSistema(text("Deseja realmente deletar a mensagem: ") + msg + text(" ?"),
                                text("N")))
            return;
        rel_.Delete();
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

} // namespace tarvo::commercial
