#pragma once

// The "Boleto Anexo" panel of the stock movement window: the boleto's digitable line keyed in
// four blocks of eleven digits and confirmed. The window opens it when "Boleto Anexo" is
// ticked, reads linhaConfirmada() when it writes the header and calls limpa() on New, Search
// and Cancel, so a movement never takes the line of the one before. After "Confirmar" or
// "Fechar" the panel hides and tells the window, which moves the focus on.

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace tarvo::stock {

class TPainelLinhaBoleto : public QFrame {
    Q_OBJECT
public:
    // `usuario` is the user's name the refusal begins with.
    explicit TPainelLinhaBoleto(const QString &usuario, QWidget *parent = nullptr);

    // Shows the panel with the focus in the line.
    void abre();
    // Forgets the confirmed line and empties the edit.
    void limpa();
    const QString &linhaConfirmada() const { return linha_; }

    void cxbtnConfLinhaDigClick();
    void cxbtnFecharPainelClick();

    QLineEdit *edtCodBarras = nullptr;
    QPushButton *cxbtnConfLinhaDig = nullptr;
    QPushButton *cxbtnFecharPainel = nullptr;

Q_SIGNALS:
    void confirmada(const QString &linha);
    void fechado();

private:
    QString usuario_;
    QString linha_;
};

// btnConsNFeClick and btnConsNFeRefClick: the tax authority's public consultation of the key
// typed beside the button, handed to the system browser. A key of other than 44 characters
// gets "Impossível consultar. Chave inválida!". True when the page was opened.
bool ConsultaChaveNFeSefaz(const QString &chave);

} // namespace tarvo::stock
