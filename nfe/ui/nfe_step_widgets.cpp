/*
 * Fills the company and branch combos of the NF-e windows and builds, formats and saves their run
 * logs. Each combo item shows a text and carries its numeric code as item data, which
 * CodigoSelecionado reads back as the number the queries need. A log grid is created once with
 * CriaGradeLog and laid out by FormataGradeLog each time its dataset has been opened. No state is
 * kept here: everything lives in the widgets and datasets passed in.
 */
#include "nfe/ui/nfe_step_widgets.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "nfe/tdm_nfe.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace tarvo::nfe {

void PreencheEmpresasNFe(db::Database &db, QComboBox *combo)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    combo->clear();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT E.COD_EMP, E.RAZAO_SOCIAL FROM TEMPRESA E WHERE EXISTS (SELECT 1"
                       " FROM TUSUARIOS U WHERE U.COD_EMPRESA = E.COD_EMP AND U.COD_USER = ?)"
                       " ORDER BY E.COD_EMP"),
        {user.userCode});
    while (q.next())
        combo->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    // findData gives -1 when the logged-in company is not in the list; the combo then has no
    // selection and CodigoSelecionado answers 0.
    combo->setCurrentIndex(combo->findData(db::currentCompany()));
}

void PreencheFiliaisNFe(db::Database &db, int empresa, QComboBox *combo)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    combo->clear();
    // Company 0 is what CodigoSelecionado gives for "none selected", so the branch list is left
    // empty.
    if (empresa != 0)
        for (const app::LookupItem &item :
             app::ComboFiliais(db, app::lookupScope(db, empresa, user.userCode), false))
            combo->addItem(item.text, item.code);
    // Qt selects the first item added to an empty combo by itself; this takes that choice away so
    // that the user has to make one.
    combo->setCurrentIndex(-1);
}

int CodigoSelecionado(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

int AbreStatusEFiliais(TdmNFe &dm)
{
    // A dataset that is already open is left as it is, neither closed nor read again.
    for (db::Dataset *d : {&dm.adodts_NFEStatus, &dm.adodtsFilial})
        if (!d->Active())
            d->Open();
    db::Dataset &s = dm.adodts_NFEStatus;
    return s.IsEmpty() ? 0 : s.FieldByName(QStringLiteral("COD_DIV_PADRAO")).AsInteger();
}

QPushButton *BotaoDaAcao(QAction *action, QWidget *parent, const char *name)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(action->toolTip());
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button is the context object, so the connection ends with it and the lambda never runs
    // on a deleted button.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

QTableView *CriaGradeLog(QWidget *parent, const QString &name, db::Dataset &log)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    // The grid is the model's parent, so both are destroyed together.
    auto *model = new db::DatasetModel(&log, grid);
    model->setReadOnly(true);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void FormataGradeLog(QTableView *grid, db::Dataset &log,
                     std::initializer_list<ColunaLogNFe> colunas)
{
    for (const ColunaLogNFe &c : colunas)
        if (db::Field *f = log.FindField(QString::fromLatin1(c.campo))) {
            f->SetDisplayLabel(QString::fromUtf8(c.titulo));
            f->SetDisplayWidth(c.digitos);
        }
    if (db::Field *tipo = log.FindField(QStringLiteral("Tipo")))
        tipo->SetVisible(false);
    auto *model = qobject_cast<db::DatasetModel *>(grid->model());
    if (!model)
        return;
    // Labels and the hidden "Tipo" are set on the fields before the model is detached and attached
    // again, and the columns are looked up only after that.
    model->setDataset(nullptr);
    model->setDataset(&log);
    QHeaderView *header = grid->horizontalHeader();
    // Titles at the left, so a wide message column still shows its title.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int digito = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    int visual = 0;
    for (const ColunaLogNFe &c : colunas) {
        const int coluna = model->columnOf(QString::fromLatin1(c.campo));
        if (coluna < 0)
            continue;
        // columnOf gives a logical index while moveSection wants visual positions, hence
        // visualIndex. With fields A, B, C and the order C, A, C moves from 2 to 0, then A, now at
        // 1, stays at 1. A field not found uses up no position.
        header->moveSection(header->visualIndex(coluna), visual++);
        // Ten digits of 7 pixels give 10 * 7 + 12 = 82 pixels.
        grid->setColumnWidth(coluna, c.digitos * digito + 12);
    }
}

bool SalvaLinhasLog(const QTextEdit *log, const QString &arquivo)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        MensagemSistema(QString::fromUtf8("Não foi possível gravar o log em ") + arquivo +
                            QStringLiteral(": ") + file.errorString(),
                        QStringLiteral("E"));
        return false;
    }
    // Colours are lost in plain text; accents are kept as UTF-8.
    file.write(log->toPlainText().toUtf8());
    file.write("\n");
    return true;
}

} // namespace tarvo::nfe
