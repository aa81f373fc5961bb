#pragma once

// ":: Geração Arquivo Remessa ::": the remittance file of one CobreBem collection portfolio.
// The search shows how many instalments wait and the folder; "&Gerar" writes the file through
// the one remittance run with the portfolio's engine (collection/geracao_remessa.h). The portfolio
// wizard embeds it with branch, bank and portfolio preset (UsaNoAssistente).

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

class TdmCobranca;

class TfrmGrcArqRemessa : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGrcArqRemessa(QWidget *parent = nullptr);
    // `dm` null: the program's collection module.
    TfrmGrcArqRemessa(db::Database &db, TdmCobranca *dm, QWidget *parent = nullptr);
    ~TfrmGrcArqRemessa() override;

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
    TdmCobranca *dm_;
    std::unique_ptr<TdmCobranca> dmPropria_; // without the program's module
    bool assistente_ = false;
    bool mostrada_ = false;
};

} // namespace tarvo::collection
