#pragma once

// The modal searches of a register by description: the current company's rows whose description
// contains the typed text, in either case (all of them for an empty text), by description.
// Enter in the box or the grid, a double-click or "Fechar" closes; the caller takes the current
// row. ":: Pesquisar Fabricante ::" (CE_FABRICANTE) and ":: Pesquisar Classe ::" (CE_CLASSES).

#include "framework/ui/frm_modelo_pesq.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo {

class TfrmPesqDescricao : public TfrmModeloPesq {
    Q_OBJECT
public:
    void Pesquisa();
    // The code of the current row when the result has one of at least 1.
    std::optional<int> CodigoEscolhido() const;
    // True once a row was taken by Enter in the grid or a double-click; false again when shown.
    bool Escolhido() const { return escolhido_; }
    // The taken row as "code-description"; empty while none was taken.
    QString TextoEscolhido() const;

protected:
    TfrmPesqDescricao(db::Database &db, const QString &caption, const QString &tabela,
                      const QString &chave, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    QString tabela_;
    QString chave_;
    bool escolhido_ = false;
    void escolhe();
};

class TfrmPesqFabricante : public TfrmPesqDescricao {
    Q_OBJECT
public:
    explicit TfrmPesqFabricante(db::Database &db, QWidget *parent = nullptr);
};

class TfrmPesqClasse : public TfrmPesqDescricao {
    Q_OBJECT
public:
    explicit TfrmPesqClasse(db::Database &db, QWidget *parent = nullptr);
};

} // namespace tarvo
