/// <reference types="node" />
// Vekturo: New Zealand bank direct-credit batch files from Node.

/** A text the library is given: a string (encoded with the batch's encoding) or its bytes. */
export type Text = string | Uint8Array;

/**
 * The batch values (the manual's properties 1-14). Dates are "YYYYMMDD" or a Date, which gives
 * its day in the process's time zone.
 */
export interface BatchValues {
  folder?: Text;
  fileName?: Text;
  originatorAccount?: Text;
  processDate?: Text | Date;
  dueDate?: Text | Date;
  originatorName?: Text;
  originatorParticulars?: Text;
  originatorCode?: Text;
  originatorReference?: Text;
  batchDescription?: Text;
  customerNumber?: Text;
  transactionCode?: Text;
  /** true (default): the bank's own layout; false: its alternative. */
  ownLayout?: boolean;
  /** true: continue the existing file. */
  continueFile?: boolean;
}

/** One payment (properties 15-29): `amount` in dollars, "1234.56" or whole dollars. */
export interface PaymentValues {
  account: Text;
  amount: Text | number;
  name?: Text;
  code?: Text;
  particulars?: Text;
  reference?: Text;
  /** Bank 38's own texts of each payment. */
  originatorName?: Text;
  originatorCode?: Text;
  originatorReference?: Text;
  otherPartyName?: Text;
  transactionCode?: Text;
  text24?: Text;
  text26?: Text;
  text27?: Text;
  text28?: Text;
}

export interface BatchOptions {
  /** The Buffer encoding of strings: 'utf8' unless given ('latin1' for one byte a character). */
  encoding?: BufferEncoding;
}

export class Batch {
  constructor(values?: BatchValues, options?: BatchOptions);
  /** Sets the values and writes the header. */
  open(): this;
  /** Writes one payment. */
  add(payment: PaymentValues): void;
  /** Writes the trailer and closes the file. */
  close(): this;
  /** Stops without a trailer; a continued file is put back as it was. */
  abort(): void;
  readonly isOpen: boolean;
  /** Once closed: the file's name, its layout and the trailer's figures ("" where none). */
  readonly fileName: string;
  readonly layout: string;
  readonly trailerCount: string;
  readonly trailerTotal: string;
  readonly trailerHash: string;
}

/** Opens a batch, lets `fill` add its payments and closes it; aborts it when `fill` throws. */
export function writeBatch(values: BatchValues, fill: (batch: Batch) => Promise<unknown>,
                           options?: BatchOptions): Promise<Batch>;
export function writeBatch(values: BatchValues, fill: (batch: Batch) => void,
                           options?: BatchOptions): Batch;

export interface Totals {
  count: number | null;
  /** Dollars with two decimals, "1334.85"; null where the layout writes none. */
  total: string | null;
  hash: string;
}

export interface Payment<T = string> {
  line: number;
  /** 16 digits. */
  account: string;
  amount: string | null;
  name: T;
  particulars: T;
  code: T;
  reference: T;
  originatorName: T;
  originatorCode: T;
  originatorReference: T;
  otherPartyName: T;
  transactionCode: string;
}

export interface BatchFile<T = string> {
  status: number;
  /** The library's account of the problem that decided the status; "" for a complete batch. */
  problem: string;
  layout: string;
  /** "YYYYMMDD", "" where the file holds none. */
  processDate: string;
  dueDate: string;
  originatorName: T;
  originatorParticulars: T;
  originatorCode: T;
  originatorReference: T;
  batchDescription: T;
  customerNumber: T;
  transactionCode: string;
  originatorAccount: string;
  written: Totals;
  computed: Totals;
  payments: Payment<T>[];
}

export interface ReadOptions {
  /** 'utf8' unless given; 'latin1' keeps every byte as one character. */
  encoding?: 'utf8' | 'utf-8' | 'latin1' | 'binary';
  /** false: return a damaged file's result instead of throwing. */
  check?: boolean;
}

export function read(path: string | Buffer, options: { encoding: 'buffer'; check?: boolean }):
  BatchFile<Buffer>;
export function read(path: string | Buffer, options?: ReadOptions): BatchFile<string>;

/** The 16 digits of a valid account number; throws VekturoError for a refused one. */
export function checkAccount(text: Text): string;

export interface Layout {
  name: string;
  extension: string;
  ownBanks: string[];
  alternativeBanks: string[];
  condition: string;
  maxPayments: number | null;
  maxAmount: string | null;
  maxTotal: string | null;
  texts: number[];
}

export function layouts(): Layout[];

export class VekturoError extends Error {
  readonly status: number;
  readonly statusText: string;
  readonly problem: string;
  /** The number of the property refused, or null. */
  readonly property: number | null;
  /** From read(): what could be read of the file. */
  readonly result: BatchFile<any> | null;
}

export function statusText(status: number): string;
/** The loaded library's version, "1.2.0.10". */
export function libraryVersion(): string;
/** The path of the library this process loaded. */
export const libraryPath: string;
export const BATCH_VALUES: Record<keyof BatchValues, number>;
export const PAYMENT_VALUES: Record<keyof PaymentValues, number>;
export const DEFAULT_ENCODING: BufferEncoding;
