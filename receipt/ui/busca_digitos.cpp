#include "receipt/ui/busca_digitos.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace tarvo::receipt {

BuscaPorDigitos::BuscaPorDigitos(QComboBox *caixa, bool limpaSemAchar,
                                 std::function<void()> escolheu)
    : QObject(caixa), caixa_(caixa), limpaSemAchar_(limpaSemAchar), escolheu_(std::move(escolheu))
{
    caixa_->installEventFilter(this);
}

bool BuscaPorDigitos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != caixa_)
        return false;
    if (evento->type() == QEvent::FocusIn) {
        digitos_.clear();
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->key() >= Qt::Key_0 && tecla->key() <= Qt::Key_9 &&
        !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        digitos_ += QChar(u'0' + (tecla->key() - Qt::Key_0));
    else if (tecla->key() == Qt::Key_Backspace)
        digitos_.chop(1);
    else
        return false;
    localiza();
    return true;
}

void BuscaPorDigitos::localiza()
{
    // Item 0 is the empty choice; the rest come in code order.
    int achado = -1;
    if (digitos_.isEmpty()) {
        achado = caixa_->count() > 1 ? 1 : -1;
    } else {
        for (int i = 1; i < caixa_->count() && achado < 0; ++i)
            if (caixa_->itemData(i).toString().startsWith(digitos_))
                achado = i;
    }
    if (achado < 0) {
        if (limpaSemAchar_)
            digitos_.clear();
        return;
    }
    if (achado == caixa_->currentIndex())
        return;
    caixa_->setCurrentIndex(achado);
    if (escolheu_)
        escolheu_();
}

} // namespace tarvo::receipt
