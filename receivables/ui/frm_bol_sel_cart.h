#pragma once

// ":: Emissão do Boleto ::": asks the bank and wallet that every boleto of a run takes. Its
// "Gerar" hands them to the caller: the titles window issues its current title at once through
// the handler it sets (the dialog stays open); the internal issue reads Resultado() after it
// closed.

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct BancoCarteiraEscolhidos {
    QString banco;
    QString carteira; // the wallet's code: the combo's text up to its first "-"
};

class TfrmBolSelCart : public QDialog {
    Q_OBJECT
public:
    TfrmBolSelCart(db::Database &db, int empresa, QWidget *parent = nullptr);

    static QString Caption(); // ":: Emissão do Boleto ::"

    // Set by a caller that issues on "Gerar" and keeps the dialog open.
    void DefineAoGerar(std::function<void(const BancoCarteiraEscolhidos &)> aoGerar)
    {
        aoGerar_ = std::move(aoGerar);
    }
    // The bank and wallet of "Gerar"; nothing when the dialog closed without it.
    const std::optional<BancoCarteiraEscolhidos> &Resultado() const { return resultado_; }

    void edtBancoExit();
    void btnGerarClick();

    QLineEdit *edtBanco = nullptr;
    QComboBox *cbbCmpCarteira = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &db_;
    int empresa_;
    std::optional<BancoCarteiraEscolhidos> resultado_;
    std::function<void(const BancoCarteiraEscolhidos &)> aoGerar_;
};

} // namespace tarvo::receivables
