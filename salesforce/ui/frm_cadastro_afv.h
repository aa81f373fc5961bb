#pragma once

// The maintenance template as the sales-force registers use it: the record is edited in the
// list's dataset, but saved and deleted by the area's rules (which check the right again and
// write in one transaction); the window then drops the pending edit and reads the list again
// on the saved row. Also the search line's three options and "Todos os registros".

#include "framework/ui/frm_temp_manut.h"
#include "salesforce/segmentos.h"

namespace tarvo::salesforce {

class TfrmCadastroAfv : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCadastroAfv(QWidget *parent = nullptr);

protected:
    // The three options' titles (an empty one hides its button) and which of them take only
    // digits (and "%" when `percentual`) in the search edit.
    void montaOpcoes(const QStringList &titulos, QList<int> numericas, bool percentual);
    Pesquisa pesquisa() const;
    // The window's search with the given options.
    virtual void pesquisaCom(const Pesquisa &p) = 0;
    void Pesquisar() override { pesquisaCom(pesquisa()); }
    // The refusal as a message, the detail page shown and the field's control focused.
    void mostraRecusa(const RecusaCadastro &recusa);
    // After the rule saved: the edit dropped, the list read again on the saved row.
    void concluiGravacao(const QString &chave, int id);
    // "Deseja realmente excluir este registro?"
    bool confirmaExclusao();
    void concluiExclusao();
    db::Database &conexao() const;

private:
    void opcaoMudou();
    void todosRegistrosMudou();

    QList<int> numericas_;
    bool percentual_ = false;
};

} // namespace tarvo::salesforce
