#pragma once

// Scripted double of the release dialog. While alive it answers every release dialog from a
// queue and records what was asked; a dialog with no answer queued fails the test (and is
// cancelled), and answers left unused fail it at destruction.
//
//     DesbloqueioGeralRoteirizado senhas;
//     senhas.digita(u"1234"_s).cancela();
//     routineUnderTest();
//     EXPECT_EQ(senhas.pedidos().first().motivo, u"Senha para ..."_s);

#include "sales/ui/frm_ped_desbloqueio_geral.h"

#include <QList>

#include <deque>

#include <gtest/gtest.h>

namespace tarvo::sales::testing {

class DesbloqueioGeralRoteirizado final : public ApresentadorDesbloqueioGeral {
public:
    struct Pedido {
        QString caption;
        QString motivo;
    };

    DesbloqueioGeralRoteirizado() { instalaApresentadorDesbloqueioGeral(this); }
    ~DesbloqueioGeralRoteirizado() override
    {
        instalaApresentadorDesbloqueioGeral(nullptr);
        EXPECT_TRUE(respostas_.empty()) << respostas_.size() << " release answer(s) unused";
    }
    DesbloqueioGeralRoteirizado(const DesbloqueioGeralRoteirizado &) = delete;
    DesbloqueioGeralRoteirizado &operator=(const DesbloqueioGeralRoteirizado &) = delete;

    DesbloqueioGeralRoteirizado &digita(const QString &senha)
    {
        respostas_.push_back(senha);
        return *this;
    }
    DesbloqueioGeralRoteirizado &cancela() { return digita(QString()); }

    const QList<Pedido> &pedidos() const { return pedidos_; }

    QString pede(const QString &caption, const QString &motivo, QWidget *) override
    {
        pedidos_.append({caption, motivo});
        if (respostas_.empty()) {
            ADD_FAILURE() << "unexpected release dialog: " << motivo.toStdString();
            return {};
        }
        QString r = respostas_.front();
        respostas_.pop_front();
        return r;
    }

private:
    std::deque<QString> respostas_;
    QList<Pedido> pedidos_;
};

} // namespace tarvo::sales::testing
