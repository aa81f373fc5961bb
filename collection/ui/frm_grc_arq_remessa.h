#pragma once

// ":: Geração Arquivo Remessa ::": the remittance file of one CobreBem collection portfolio.
// The search shows how many instalments wait and the folder; "&Gerar" writes the file through
// the CobreBem account object (receivables/geracao_remessa.h). The portfolio wizard embeds it
// with branch, bank and portfolio preset (UsaNoAssistente).

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class ContaCobreBem;

class TfrmGrcArqRemessa : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGrcArqRemessa(QWidget *parent = nullptr);
    // `conta` null: the program's CobreBem account object.
    TfrmGrcArqRemessa(db::Database &db, ContaCobreBem *conta, QWidget *parent = nullptr);

    static QString Caption(); // ":: Geração Arquivo Remessa ::"

    Q_INVOKABLE void UsaNoAssistente();
    void FormShow();
    void edtBancoExit();
    void btnPesquisarClick();
    void btnGerarClick();
    void btnAjudaClick();

    QComboBox *cbbFilial = nullptr, *cbbCarCob = nullptr;
    QLineEdit *edtBanco = nullptr, *mskQtdTitulos = nullptr, *mskVlrTotal = nullptr,
              *edtDirRemessa = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnGerar = nullptr, *btnAjuda = nullptr,
                *btnFechar = nullptr;
    QStatusBar *stbGrcArqRemessa = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void monta();
    void BloqueiaFiltros();
    void LiberaFiltros();
    QString codigo(const QComboBox *combo) const;

    db::Database *db_;
    ContaCobreBem *conta_;
    bool assistente_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::collection
