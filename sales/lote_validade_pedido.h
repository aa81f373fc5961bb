#pragma once

// The manual batch-and-validity links of an order item (Tdm_venda.tbItemLoteValidade, detail of
// the current item of tbPed_item): looking a batch up by the supplier's batch code, linking it
// for what the item still lacks, and the quantity checks before adding and before closing. The
// links live in the dataset until the order's save writes them. Refusals and questions go
// through the message service.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class LoteValidadeItem {
public:
    // `item`: the order item (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) as its current record;
    // `lotes`: its links. Batches are looked up in `empresa` and the order's `filial`.
    LoteValidadeItem(db::Database &db, db::Dataset &item, db::Dataset &lotes, int empresa,
                     int filial);

    // "Adicionar": looks the batch up and links it for the quantity still missing (at most its
    // balance). True when a link was made.
    bool AdicionaLote(const QString &codigoLote);
    // The check before adding (`fechando` false) or before closing (true); `apelido` is the
    // user's nickname the closing question starts with.
    bool ValidaQuantidadeLotes(bool fechando, const QString &apelido = QString());
    // Item quantity minus the linked quantities.
    double QuantidadeRestanteLotes();
    // The batch with that supplier code for the item's product (balance and batch id); false
    // after telling why not (not found, already linked, error).
    bool PesquisaLote(const QString &codigoLote, double &saldo, int &idLote);
    // Appends the link of the batch for `quantidade`, stamped with the server's time.
    void VinculaLote(int idLote, double quantidade);
    // "Remover": asks "<name>, deseja realmente remover o vínculo com o Lote?" and deletes the
    // current link on Yes. False when there is none or the answer is No.
    bool RemoveLote(const QString &nomeUsuario);

    double QuantidadeItem() const;
    double QuantidadeVinculada();
    int Produto() const;

private:
    db::Database &db_;
    db::Dataset &item_;
    db::Dataset &lotes_;
    int empresa_;
    int filial_;
};

} // namespace tarvo::sales
