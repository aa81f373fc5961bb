#pragma once

// Keeps a reading box to what a bar-code scanner types: a scanner sends a whole code in a burst,
// so a box left with a slow, hand-typed reading is emptied, and nothing can be pasted into it.
//
// Each key restarts the timer of `intervalo` milliseconds and sets the counter to 1; on each
// tick the box is emptied (and the timer stops) once the counter is below zero, else the counter
// drops by one, so a reading typed more slowly than the scanner is erased about three intervals
// after its last key. Enter or Tab stops the timer before the reading is taken. Ctrl+V,
// Shift+Insert, the middle-button paste, drops and the context menu are refused; a right click
// empties the clipboard.
//
// The timer is a Temporizador, so tests drive the ticks themselves.

#include <QObject>

#include <functional>
#include <memory>

class QLineEdit;

namespace tarvo::ui {

class Temporizador {
public:
    virtual ~Temporizador() = default;
    virtual void inicia(int intervaloMs) = 0;
    virtual void para() = 0;
    virtual bool ativo() const = 0;
    // What runs on each tick.
    std::function<void()> aoTique;
};

// A QTimer.
std::unique_ptr<Temporizador> TemporizadorQt(QObject *parent);

class GuardaLeitorCodigoBarras : public QObject {
    Q_OBJECT
public:
    // Watches `caixa` (not owned) while alive; `temporizador` null: a QTimer.
    GuardaLeitorCodigoBarras(QLineEdit *caixa, int intervaloMs,
                             std::unique_ptr<Temporizador> temporizador = nullptr);
    ~GuardaLeitorCodigoBarras() override;

    void setAtivo(bool ativo) { ativo_ = ativo; }
    bool ativo() const { return ativo_; }
    void setIntervalo(int ms) { intervalo_ = ms; }
    Temporizador &temporizador() { return *temporizador_; }
    // One tick of the timer.
    void tique();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *caixa_;
    int intervalo_;
    int contador_ = 0;
    bool ativo_ = true;
    std::unique_ptr<Temporizador> temporizador_;
};

} // namespace tarvo::ui
