#pragma once

// A message presenter that records every box with whether a connection had a transaction open
// while it showed: a rule must show its refusals only after its rollback.

#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <QList>
#include <QString>

#include <utility>

namespace boxes_na_transacao {

class BoxesNaTransacao final : public tarvo::MessagePresenter {
public:
    explicit BoxesNaTransacao(tarvo::db::Database &db)
        : db_(db), anterior_(&tarvo::messagePresenter())
    {
        tarvo::installMessagePresenter(this);
    }
    ~BoxesNaTransacao() override { tarvo::installMessagePresenter(anterior_); }
    BoxesNaTransacao(const BoxesNaTransacao &) = delete;
    BoxesNaTransacao &operator=(const BoxesNaTransacao &) = delete;

    tarvo::MessageButton present(const tarvo::MessageRequest &r) override
    {
        vistos.append({r.text, db_.inTransaction()});
        return r.defaultButton;
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto &v : vistos)
            t << v.first;
        return t;
    }
    // True when some box showed with the transaction open.
    bool algumaNaTransacao() const
    {
        for (const auto &v : vistos)
            if (v.second)
                return true;
        return false;
    }

    QList<std::pair<QString, bool>> vistos;

private:
    tarvo::db::Database &db_;
    tarvo::MessagePresenter *anterior_;
};

} // namespace boxes_na_transacao
