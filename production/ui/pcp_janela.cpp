#include "production/ui/pcp_janela.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tarvo::production {

using namespace Qt::StringLiterals;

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

} // namespace tarvo::production
