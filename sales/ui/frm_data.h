#pragma once

// ":: Data ::": asks for one date in a month navigator, optionally refusing dates before today
// (the server's date). The caller sets the public fields, shows it modally and reads Resultado
// and Data.

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QStatusBar;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

class TfrmData : public QDialog {
    Q_OBJECT
public:
    explicit TfrmData(db::Database &db, QWidget *parent = nullptr);

    // Set by the caller before showing it.
    bool SomenteFutura = false;
    QString Titulo;
    // Read after it closes.
    QDate Data;
    bool Resultado = false;

    void btnConfirmarClick();
    void btnCancelarClick();

    QLabel *lblTitulo = nullptr;
    QCalendarWidget *mcData = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QStatusBar *stbPrincipal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();

    db::Database &db_;
    QDate hoje_;
};

// The billing centre's question for a new delivery date: dates before today refused; the date
// chosen, nothing when cancelled.
std::optional<QDate> PerguntaNovaDataEntrega(db::Database &db, QWidget *parent = nullptr);

} // namespace tarvo::sales
