/*
 * Builds widgets shared by the production windows and runs their common delete, print and
 * grid-typing steps. UsuarioAtualPcp feeds the branch list, the print stamp and the delete, so the
 * three work with the same company and user. The builders return plain pointers to widgets that
 * have a Qt parent, which frees them. Nothing is remembered between calls: a window passes in its
 * dataset, grid or callbacks.
 */
#include "production/ui/pcp_janela.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/core/messages.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_manut.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QTableWidget>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Event filter that turns a key typed on a grid cell into the start of an edit. Being a child of
// the grid, it is destroyed with it.
class DigitacaoGrade : public QObject {
public:
    DigitacaoGrade(QTableWidget *grade, QList<int> colunas,
                   std::function<QLineEdit *(int)> edita)
        : QObject(grade), grade_(grade), colunas_(std::move(colunas)), edita_(std::move(edita))
    {
    }

protected:
    // Returning true swallows the key, so the grid does not act on it as well; false lets it
    // through. "7" on a listed column is taken; letters, Tab, or a grid with no current row are
    // not.
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (alvo != grade_ || evento->type() != QEvent::KeyPress)
            return false;
        const QString texto = static_cast<QKeyEvent *>(evento)->text();
        if (texto.size() != 1 || !(texto.at(0).isDigit() || texto.at(0) == u','))
            return false;
        const int coluna = grade_->currentColumn();
        if (grade_->currentRow() < 0 || !colunas_.contains(coluna))
            return false;
        QLineEdit *campo = edita_(coluna);
        if (!campo)
            return false;
        // The field may already hold the row's old value, so it is emptied first: 7 typed over 25
        // gives 7, not 257. Unlike setText, insert also applies the field's validator.
        campo->setFocus();
        campo->clear();
        campo->insert(texto);
        return true;
    }

private:
    QTableWidget *grade_;
    QList<int> colunas_;
    std::function<QLineEdit *(int)> edita_;
};

} // namespace

UsuarioPcp UsuarioAtualPcp()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return {db::currentCompany(), user.userCode, user.name};
}

QLineEdit *CampoPcp(QWidget *pai, const QString &nome, bool somenteLeitura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(somenteLeitura);
    return e;
}

// Adding the two fields to the layout makes the group their parent, whatever parent they were
// created with.
QGroupBox *GrupoCarimboPcp(QWidget *pai, const QString &titulo, QLineEdit *usuario,
                           QLineEdit *data)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QGridLayout(g);
    l->addWidget(new QLabel(u"Usuário"_s, g), 0, 0);
    l->addWidget(usuario, 0, 1);
    l->addWidget(new QLabel(u"Data/Hora"_s, g), 1, 0);
    l->addWidget(data, 1, 1);
    return g;
}

QComboBox *SimNaoPcp(QWidget *pai, const QString &nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItem(u"Sim"_s, u"S"_s);
    c->addItem(u"Não"_s, u"N"_s);
    return c;
}

QComboBox *FiliaisPcp(db::Database &db, QWidget *pai, const QString &nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    const UsuarioPcp u = UsuarioAtualPcp();
    PreencheComboFiliais(db, app::lookupScope(db, u.empresa, u.usuario), false, c);
    if (c->count() > 0)
        c->setCurrentIndex(0);
    return c;
}

// The dataset is fetched and checked at each click, not when the action is made, so the window may
// open or change it later.
QAction *AcaoImprimirPcp(ui::TfrmTempManut *janela, std::function<void()> imprimir)
{
    auto *a = new QAction(u"Imprimir"_s, janela);
    a->setObjectName(u"actImprimir"_s);
    janela->tlbPrincipal->addAction(a);
    QObject::connect(a, &QAction::triggered, janela, [janela, imprimir = std::move(imprimir)] {
        db::Dataset *d = janela->dataset();
        if (!d || !d->Active() || d->IsEmpty() || d->State() != db::DatasetState::Browse)
            return;
        ui::guarded(imprimir);
    });
    return a;
}

EmissaoPcp EmissaoAtualPcp(db::Database &db)
{
    return {db.serverDateTime(), UsuarioAtualPcp().nome};
}

// The key is read before the question is asked, so the answer applies to the row that was current
// at that moment. The dataset is not refreshed here; that is left to the caller on true.
bool ExcluiRegistroPcp(db::Dataset &dados, const QString &campo,
                       const std::function<void(db::Database &, int, const UsuarioPcp &)> &exclui,
                       const QString &prefixoErro)
{
    if (dados.IsEmpty())
        return false;
    const int codigo = dados.FieldByName(campo).AsInteger();
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return false;
    try {
        exclui(*dados.database(), codigo, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(prefixoErro + QString::fromUtf8(e.what()), QStringLiteral("E"));
        return false;
    }
    return true;
}

// Runs the dataset's SQL again with the same parameters, so the on-screen cursor stays where it is
// and the print shows the rows as the database holds them now.
void ImprimeListaPcp(db::Dataset &dados,
                     const std::function<report::Document(const db::RowSet &, const EmissaoPcp &)> &imprime,
                     const QString &titulo, QWidget *pai)
{
    db::Database &db = *dados.database();
    QSqlQuery q = db.exec(dados.sql(), dados.params());
    report::ShowPreview(imprime(db::RowSet::fromQuery(q), EmissaoAtualPcp(db)), titulo, pai);
}

// Call it once per grid, since each call installs another filter.
void DigitacaoNaGradePcp(QTableWidget *grade, const QList<int> &colunas,
                         std::function<QLineEdit *(int coluna)> edita)
{
    grade->installEventFilter(new DigitacaoGrade(grade, colunas, std::move(edita)));
}

} // namespace tarvo::production
