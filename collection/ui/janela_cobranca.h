#pragma once

// What the CobreBem bank road's windows share: the logged-in user, their buttons, the status
// bar whose first panel says "Aguarde..." while a window works, and the F1 help.

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

int usuarioAtual();
// The logged-in user's name (NOME), as messages address them.
QString nomeUsuarioAtual();
QPushButton *botaoJanela(QWidget *parent, const QString &name, const QString &text);
// The bar with its wait panel first and, when given, the unit's name second.
QStatusBar *barraStatusJanela(QWidget *window, const QString &name, const QString &unidade);
// F1 runs `ajuda` (through the program's error display).
void atalhoAjuda(QWidget *window, std::function<void()> ajuda);

// On the window's first showing: `exigeDireito` first (a refusal is shown and the window
// closes), then `formShow`.
void abreComDireito(QWidget *window, const std::function<void()> &exigeDireito,
                    const std::function<void()> &formShow);

// Leaving a bank field: empty, the portfolio list is emptied; a bank without a portfolio of
// the company gives "Código Bancário não cadastrado" and the focus back; otherwise the list
// holds its portfolios (of that engine when given) with the first selected.
void preencheCarteirasDoBanco(db::Database &db, QLineEdit *banco, QComboBox *carteiras,
                              const QString &tipoImpressao);

// Hour-glass and "Aguarde..." in the bar's first panel while it lives.
class Aguarde {
public:
    explicit Aguarde(QStatusBar *bar);
    ~Aguarde();
    Aguarde(const Aguarde &) = delete;
    Aguarde &operator=(const Aguarde &) = delete;
    // Another text in the panel until the end.
    void mostra(const QString &texto);

private:
    QStatusBar *bar_;
};

} // namespace tarvo::collection
