#pragma once

// ":: Experiências ::": the employee's notes, the newest on top, and a new note added to the
// employee's list (stored with the employee's save).

#include "hr/colaboradores.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tarvo::hr {

class TfrmRHExperiencias : public QDialog {
    Q_OBJECT
public:
    TfrmRHExperiencias(QList<NotaExperiencia> &notas, QWidget *parent = nullptr);

    // "Criado por NAME em dd/mm/yyyy HH:MM\rtext" of each note, the last on top.
    static QString Posts(const QList<NotaExperiencia> &notas);
    void cxbtnAdicionarPostExpecienciaClick();

    QPlainTextEdit *wwdbrchPostsExperiencia = nullptr;
    QPlainTextEdit *wwdbrchNewPostExperiencia = nullptr;
    QPushButton *cxbtnAdicionarPostExpeciencia = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<NotaExperiencia> &notas_;
    bool tocado_ = false;
};

} // namespace tarvo::hr
