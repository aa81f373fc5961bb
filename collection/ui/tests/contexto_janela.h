#pragma once

// The program context a collection window runs in during a test: company 1 with user 1 "Ana
// Souza" (ANA) logged in on the test's connection, and its end with the window freed.

#include "framework/db/ry_application_context.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace tarvo::collection::testing {

inline void EntraNaEmpresa(db::Database &db)
{
    db::TRyApplicationContext::SetConnections(&db);
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db::TRyApplicationContextUserData user;
    user.companyCode = 1;
    user.userCode = 1;
    user.name = QStringLiteral("Ana Souza");
    user.nickname = QStringLiteral("ANA");
    db::TRyApplicationContext::SetUserData(user);
}

inline void SaiDaEmpresa(QPointer<QWidget> &janela)
{
    delete janela.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db::TRyApplicationContext::SetCompanyData({});
    db::TRyApplicationContext::SetUserData({});
    db::TRyApplicationContext::SetConnections(nullptr);
}

// Shows the window and lets its opening run.
template <class Janela> Janela *Mostra(Janela *w, QPointer<QWidget> &janela)
{
    janela = w;
    w->show();
    QCoreApplication::processEvents();
    return w;
}

} // namespace tarvo::collection::testing
